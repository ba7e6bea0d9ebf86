// Runs an ONNX model with ONNX Runtime's Node package, as a program that uses the model would:
// node RunModel.js MODEL.onnx reads one sample per line of standard input (its inputs, blank-
// separated), runs them as one batch and writes one line of outputs per sample, each value with
// the nine significant digits that tell a float apart. The model's first input and first output.
'use strict';
const ort = require('onnxruntime-node');
const fs = require('fs');

(async () => {
  const session = await ort.InferenceSession.create(process.argv[2]);
  const rows = fs.readFileSync(0, 'utf8').split('\n').filter((l) => l.trim() !== '')
    .map((l) => l.trim().split(/\s+/).map(Number));
  const columns = rows[0].length;
  const input = new ort.Tensor('float32', Float32Array.from(rows.flat()), [rows.length, columns]);
  const result = await session.run({ [session.inputNames[0]]: input });
  const output = result[session.outputNames[0]];
  const width = output.dims[1];
  const lines = [];
  for (let r = 0; r < rows.length; ++r)
    lines.push(Array.from(output.data.slice(r * width, (r + 1) * width), (v) => v.toPrecision(9)).join(' '));
  process.stdout.write(lines.join('\n') + '\n');
})().catch((e) => {
  process.stderr.write(String(e) + '\n');
  process.exit(1);
});
