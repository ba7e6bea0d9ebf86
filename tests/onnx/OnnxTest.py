#!/usr/bin/env python3
"""ONNX models out of tovrim-cli and into it, checked by ONNX Runtime and the onnx package.

    OnnxTest.py MODE TOVRIM_CLI WORKDIR NODE_MODULES

MODE export: a table of networks (every activation function, steepnesses of every sign, sparse,
shortcut, cascade-grown, scaled, classes) exported with `export --onnx`, each model passed by
onnx's checker and run by ONNX Runtime (RunModel.js): every answer within BOUND of `tovrim-cli
run`, the same class for every sample of the classifiers; then imported again (`import-onnx`):
the same answers within BOUND and the same names.
MODE helper: models written by onnx.helper, imported, answering as the runtime answers them.
MODE refused: models that do not map and files that are no sound model, each refused with its
reason, writing nothing.

A missing tool (python3-onnx, node, onnxruntime-node in NODE_MODULES) is said and the test is
reported as skipped by ctest.
"""

import os
import random
import re
import shutil
import subprocess
import sys

# Answers may differ from the library's by the runtime's own summation order (MatMul and Add
# instead of the library's order of products and bias) and its own exp, tanh, sin and cos (in
# float, where the library calls them in double and rounds once): a few float roundings of the
# sums, carried through the layers.
BOUND_ABSOLUTE = 1e-5
BOUND_RELATIVE = 1e-5


def skip(reason):
    print(reason + ": test is skipped")
    sys.exit(0)


MODE, CLI, WORK, NODE_MODULES = sys.argv[1:5]
HERE = os.path.dirname(os.path.abspath(__file__))
try:
    import onnx
    from onnx import TensorProto, helper
except ImportError:
    skip("the Python package onnx is missing (Debian package python3-onnx)")
if MODE != "refused":
    if shutil.which("node") is None:
        skip("node is missing (Debian package nodejs)")
    if not os.path.isdir(os.path.join(NODE_MODULES, "onnxruntime-node")):
        skip("onnxruntime-node is missing in " + NODE_MODULES + " (test.sh installs it from the npm registry)")

shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)
failures = []


def path(name):
    return os.path.join(WORK, name)


def cli(*args, stdin=None, check=True):
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, text=True,
                          env=dict(os.environ, LANGUAGE="en", LC_ALL="C.UTF-8"))
    if check and done.returncode != 0:
        raise RuntimeError("tovrim-cli " + " ".join(args) + " failed: " + done.stderr)
    return done


def numbers(text):
    return [[float(v) for v in line.split()] for line in text.splitlines() if line.strip()]


def runtime(model, samples):
    done = subprocess.run(["node", os.path.join(HERE, "RunModel.js"), model], input=samples, capture_output=True,
                          text=True, env=dict(os.environ, NODE_PATH=NODE_MODULES))
    if done.returncode != 0:
        raise RuntimeError("ONNX Runtime refused " + model + ": " + done.stderr)
    return numbers(done.stdout)


def answers(net, samples):
    return numbers(cli("run", net, stdin=samples).stdout)


worst = [0.0, ""]


def compare(what, got, expected):
    """Every value of got within the bound of expected; the worst relative gap is reported."""
    if len(got) != len(expected):
        failures.append(f"{what}: {len(got)} answers, {len(expected)} expected")
        return
    for row, (g, e) in enumerate(zip(got, expected)):
        for col, (a, b) in enumerate(zip(g, e)):
            gap = abs(a - b)
            if not gap <= BOUND_ABSOLUTE + BOUND_RELATIVE * abs(b):
                if not (a != a and b != b):  # both not a number
                    failures.append(f"{what}: sample {row} output {col}: {a} against {b}")
                    continue
            if gap == gap and gap / max(1.0, abs(b)) > worst[0]:
                worst[0], worst[1] = gap / max(1.0, abs(b)), what
        if len(g) != len(e):
            failures.append(f"{what}: sample {row}: {len(g)} outputs, {len(e)} expected")


def winner(row):
    """The class that run --class answers: the largest output, the first of equal ones."""
    return max(range(len(row)), key=lambda k: (row[k], -k))


def samples_for(inputs, low, high, seed, count=40):
    rng = random.Random(seed)
    return "".join(" ".join(repr(rng.uniform(low, high)) for _ in range(inputs)) + "\n" for _ in range(count))


FUNCTIONS = ["linear", "threshold", "threshold_symmetric", "sigmoid", "sigmoid_stepwise", "sigmoid_symmetric",
             "sigmoid_symmetric_stepwise", "gaussian", "gaussian_symmetric", "gaussian_stepwise", "elliot",
             "elliot_symmetric", "linear_piece", "linear_piece_symmetric", "sin_symmetric", "cos_symmetric", "sin",
             "cos"]


def edit_neurons(net, change):
    """Each computed neuron's (function, steepness) in the network file replaced by change(k, f, s)."""
    with open(net) as f:
        text = f.read()
    counter = iter(range(10 ** 6))

    def one(m):
        inputs, function, steepness = int(m.group(1)), int(m.group(2)), float(m.group(3))
        if inputs == 0:
            return m.group(0)
        function, steepness = change(next(counter), function, steepness)
        return f"({inputs}, {function}, {steepness:.20e})"

    lines = [re.sub(r"\((\d+), (\d+), ([^)]+)\)", one, line) if line.startswith("neurons ") else line
             for line in text.split("\n")]
    with open(net, "w") as f:
        f.write("\n".join(lines))


def sums_data():
    data = path("sums.data")
    if not os.path.exists(data):
        cli("make-data", data)
    return data


def iris_like():
    """A small table of three classes, imported with its names."""
    table = path("flowers.csv")
    rng = random.Random(7)
    with open(table, "w") as f:
        f.write("länge,breite,höhe,art\n")
        for k in range(60):
            kind = ["rosa", "lilie", "tulpe"][k % 3]
            centre = [1.0, 2.5, 4.0][k % 3]
            f.write(",".join(f"{centre + rng.uniform(-0.8, 0.8):.3f}" for _ in range(3)) + "," + kind + "\n")
    data = path("flowers.data")
    cli("import", table, "--class", "art", "-o", data)
    return data


# Each network: (name, how to make NET, low, high of its inputs, whether it is a classifier).
def make_table():
    table = []
    for k, function in enumerate(FUNCTIONS):
        def made(net, function=function, k=k):
            cli("create", "3", "4", "2", "--seed", str(k), "--init-weights", "-3,3", "--hidden-function", function,
                "--output-function", function, "-o", net)
        table.append((function, made, -3, 3, False))

    def clipped(net):
        # Sums far past 150 / steepness: the library's clipping decides the answers.
        cli("create", "3", "4", "2", "--seed", "3", "--init-weights", "-200,200", "--hidden-function", "linear",
            "--output-function", "linear", "-o", net)
    table.append(("linear, sums clipped", clipped, -3, 3, False))

    def mixed(net):
        # Every function in one network, each neuron its own, and steepnesses of every sign
        # (a negative one, 0, and one whose limit 150 / steepness is below 1).
        cli("create", "3", "6", "6", "6", "--seed", "4", "--init-weights", "-2,2", "-o", net)
        steep = [0.25, 0.5, 1.0, 2.0, -0.5, 0.0, 300.0, 0.75, 1.5]
        edit_neurons(net, lambda k, f, s: (k % len(FUNCTIONS), steep[k % len(steep)]))
    table.append(("mixed functions and steepnesses", mixed, -3, 3, False))

    table.append(("sparse", lambda net: cli("create", "4", "6", "3", "--connection-rate", "0.5", "--seed", "5",
                                             "--init-weights", "-2,2", "--hidden-function", "sigmoid_symmetric",
                                             "-o", net), -2, 2, False))
    table.append(("shortcut", lambda net: cli("create", "3", "4", "3", "2", "--shortcut", "--seed", "6",
                                               "--init-weights", "-2,2", "--hidden-function", "elliot_symmetric",
                                               "-o", net), -2, 2, False))
    table.append(("cascade", lambda net: cli("cascade", sums_data(), "--max-neurons", "4", "--desired-error", "0", "--seed", "2",
                                              "--max-out-epochs", "20", "--max-candidate-epochs", "20",
                                              "--output-function", "linear", "-o", net), 0, 10, False))

    def scaled(net):
        start = path("scaled-start.net")
        cli("create", "2", "5", "1", "--seed", "8", "--hidden-function", "sigmoid_symmetric", "--output-function",
            "linear", "-o", start)
        cli("train-file", start, sums_data(), "--scale", "--max-epochs", "50", "-o", net)
    table.append(("scaled", scaled, 0, 10, False))

    def classes(net):
        start = path("classes-start.net")
        cli("create", "3", "5", "3", "--seed", "9", "-o", start)
        cli("train-file", start, iris_like(), "--scale", "--max-epochs", "200", "-o", net)
    table.append(("classes", classes, 0, 5, True))
    return table


def names_of(net):
    names = net + ".names"
    if not os.path.exists(names):
        return None
    with open(names, "rb") as f:
        return f.read()


def test_export():
    for k, (name, make, low, high, classifier) in enumerate(make_table()):
        net, model, back = path(f"net{k}.net"), path(f"net{k}.onnx"), path(f"net{k}-back.net")
        before = len(failures)
        make(net)
        cli("export", net, "--onnx", model)
        try:
            onnx.checker.check_model(onnx.load(model), full_check=True)
        except Exception as e:  # noqa: BLE001 - what the checker says is the failure
            failures.append(f"{name}: the checker refuses the model: {e}")
            continue
        samples = samples_for(NUM_INPUTS(net), low, high, seed=k)
        expected = answers(net, samples)
        got = runtime(model, samples)
        compare(f"{name} (runtime)", got, expected)
        if classifier:
            for row, (g, e) in enumerate(zip(got, expected)):
                if winner(g) != winner(e):
                    failures.append(f"{name}: sample {row}: class {winner(g)} in the runtime, {winner(e)} in run")
        done = cli("import-onnx", model, "-o", back, check=False)
        if name in NO_ROUND_TRIP:
            if done.returncode == 0 or NO_ROUND_TRIP[name] not in done.stderr or os.path.exists(back):
                failures.append(f"{name}: import-onnx does not refuse it by {NO_ROUND_TRIP[name]}: {done.stderr}")
        else:
            if done.returncode != 0:
                failures.append(f"{name}: import-onnx refuses the exported model: {done.stderr.strip()}")
                continue
            compare(f"{name} (round trip)", answers(back, samples), expected)
            if names_of(back) != names_of(net):
                failures.append(f"{name}: the names did not come back: {names_of(back)!r}, not {names_of(net)!r}")
        print(f"{name}: {'ok' if len(failures) == before else 'FAILED'}")


def tensor(name, values, dims):
    return helper.make_tensor(name, TensorProto.FLOAT, dims, [float(v) for v in values])


def dense(rng, name, rows, width, scale=2.0, transposed=False):
    """Weights [rows, width] ([width, rows] transposed) and a bias, random in -scale..scale."""
    return (tensor(name + ".w", [rng.uniform(-scale, scale) for _ in range(rows * width)],
                   [width, rows] if transposed else [rows, width]),
            tensor(name + ".b", [rng.uniform(-scale, scale) for _ in range(width)], [width]))


def model_of(nodes, initializers, inputs, outputs, input_name="x", output_name="y", opset=17):
    graph = helper.make_graph(nodes, "elsewhere", [helper.make_tensor_value_info(input_name, TensorProto.FLOAT,
                                                                                 ["batch", inputs])],
                              [helper.make_tensor_value_info(output_name, TensorProto.FLOAT, ["batch", outputs])],
                              initializers)
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", opset)], producer_name="onnx.helper")
    model.ir_version = 8
    return model


def helper_models():
    """Models as another framework writes them: (name, model, inputs)."""
    rng = random.Random(11)
    models = []
    # Gemm (transposed weights) + Tanh, MatMul + Add + Sigmoid, Gemm without activation.
    w1, b1 = dense(rng, "l1", 4, 5, transposed=True)
    w2, b2 = dense(rng, "l2", 5, 6)
    w3, b3 = dense(rng, "l3", 6, 3)
    models.append(("gemm tanh, matmul sigmoid, linear", model_of([
        helper.make_node("Gemm", ["x", "l1.w", "l1.b"], ["h1"], transB=1),
        helper.make_node("Tanh", ["h1"], ["a1"]),
        helper.make_node("MatMul", ["a1", "l2.w"], ["m2"]),
        helper.make_node("Add", ["m2", "l2.b"], ["h2"]),
        helper.make_node("Sigmoid", ["h2"], ["a2"]),
        helper.make_node("Gemm", ["a2", "l3.w", "l3.b"], ["y"])], [w1, b1, w2, b2, w3, b3], 4, 3), 4))
    # Clip to 0..1 and -1..1, with a steepness per neuron before the first.
    w1, b1 = dense(rng, "l1", 3, 5)
    w2, b2 = dense(rng, "l2", 5, 2)
    models.append(("clips, steepness", model_of([
        helper.make_node("MatMul", ["x", "l1.w"], ["m1"]),
        helper.make_node("Add", ["l1.b", "m1"], ["h1"]),
        helper.make_node("Mul", ["h1", "s1"], ["t1"]),
        helper.make_node("Clip", ["t1", "zero", "one"], ["a1"]),
        helper.make_node("MatMul", ["a1", "l2.w"], ["m2"]),
        helper.make_node("Add", ["m2", "l2.b"], ["h2"]),
        helper.make_node("Clip", ["h2", "minus_one", "one"], ["y"])],
        [w1, b1, w2, b2, tensor("s1", [0.5, 1, 2, 3, 0.25], [5]), tensor("zero", [0], []), tensor("one", [1], []),
         tensor("minus_one", [-1], [])], 3, 2), 3))
    # A linear layer whose sums pass 150 (which the library would clip at steepness 1), and a
    # sigmoid of twice the sum.
    w1, b1 = dense(rng, "l1", 2, 4, scale=300)
    w2, b2 = dense(rng, "l2", 4, 2, scale=0.01)
    models.append(("large linear sums, sigmoid of twice", model_of([
        helper.make_node("Gemm", ["x", "l1.w", "l1.b"], ["h1"]),
        helper.make_node("Gemm", ["h1", "l2.w", "l2.b"], ["h2"]),
        helper.make_node("Mul", ["h2", "two"], ["t2"]),
        helper.make_node("Sigmoid", ["t2"], ["y"])], [w1, b1, w2, b2, tensor("two", [2], [])], 2, 2), 2))
    return models


def test_helper():
    for k, (name, model, inputs) in enumerate(helper_models()):
        before = len(failures)
        onnx.checker.check_model(model, full_check=True)
        file, net = path(f"helper{k}.onnx"), path(f"helper{k}.net")
        onnx.save(model, file)
        done = cli("import-onnx", file, "-o", net, check=False)
        if done.returncode != 0:
            failures.append(f"{name}: import-onnx refuses it: {done.stderr.strip()}")
        else:
            samples = samples_for(inputs, -3, 3, seed=k)
            compare(name, answers(net, samples), runtime(file, samples))
        print(f"{name}: {'ok' if len(failures) == before else 'FAILED'}")


def broken_models():
    """(name, bytes of the file, what the refusal names)."""
    rng = random.Random(12)
    w1, b1 = dense(rng, "l1", 2, 3)
    good = model_of([helper.make_node("MatMul", ["x", "l1.w"], ["m"]), helper.make_node("Add", ["m", "l1.b"], ["h"]),
                     helper.make_node("Sigmoid", ["h"], ["y"])], [w1, b1], 2, 3)
    ok = good.SerializeToString()
    cases = [("empty file", b"", "not an ONNX model"),
             ("cut short", ok[:len(ok) // 2], "ONNX"),
             ("not a model", bytes(rng.randrange(256) for _ in range(300)), "ONNX")]

    def with_activation(op, **attributes):
        return model_of([helper.make_node("MatMul", ["x", "l1.w"], ["m"]),
                         helper.make_node("Add", ["m", "l1.b"], ["h"]),
                         helper.make_node(op, ["h"], ["y"], **attributes)], [w1, b1], 2, 3)
    cases.append(("Relu", with_activation("Relu").SerializeToString(), "Relu"))
    cases.append(("Softmax", with_activation("Softmax", axis=1).SerializeToString(), "Softmax"))
    # A sum read from the input twice: weights that are no constant.
    cases.append(("weights not constant", model_of([helper.make_node("MatMul", ["x", "x"], ["y"])], [], 2, 2)
                  .SerializeToString(), "weights"))
    # Integer input.
    wrong = with_activation("Sigmoid")
    wrong.graph.input[0].type.tensor_type.elem_type = TensorProto.INT64
    cases.append(("integer input", wrong.SerializeToString(), "not a tensor of float"))
    # Weights declared 100000 x 100000 with six values: no allocation by the declared size.
    huge = with_activation("Sigmoid")
    del huge.graph.initializer[0].dims[:]
    huge.graph.initializer[0].dims.extend([100000, 100000])
    cases.append(("huge declared size", huge.SerializeToString(), "size"))
    # Two nodes that read each other.
    cycle = model_of([helper.make_node("Add", ["x", "b"], ["a"]), helper.make_node("Sigmoid", ["a"], ["b"]),
                      helper.make_node("Identity", ["b"], ["y"])], [], 2, 2)
    cases.append(("cycle", cycle.SerializeToString(), "ONNX checker"))
    cases.append(("opset 10", model_of(list(good.graph.node), [w1, b1], 2, 3, opset=10).SerializeToString(),
                  "opset 10"))
    two = model_of(list(good.graph.node), [w1, b1], 2, 3)
    two.graph.input.append(helper.make_tensor_value_info("z", TensorProto.FLOAT, ["batch", 2]))
    cases.append(("two inputs", two.SerializeToString(), "2 inputs"))
    return cases


def test_refused():
    for k, (name, data, reason) in enumerate(broken_models()):
        file, net = path(f"broken{k}.onnx"), path(f"broken{k}.net")
        with open(file, "wb") as f:
            f.write(data)
        with open(net, "w") as f:
            f.write("kept\n")
        done = cli("import-onnx", file, "-o", net, check=False)
        with open(net) as f:
            kept = f.read() == "kept\n"
        if done.returncode == 0 or reason not in done.stderr or not kept or os.path.exists(net + ".names") or \
                "terminate" in done.stderr or done.returncode < 0:
            failures.append(f"{name}: exit code {done.returncode}, file kept {kept}: {done.stderr.strip()}")
        print(f"{name}: {done.stderr.strip()}")


def NUM_INPUTS(net):
    with open(net) as f:
        text = f.read()
    sizes = [int(v) for v in re.search(r"^layer_sizes=(.*)$", text, re.M).group(1).split()]
    return sizes[0] - 1  # the input layer's bias neuron


# What import-onnx refuses of export's models: the stepwise functions (computed in double) and
# layers of several functions (Slice), by the operator that does not map.
NO_ROUND_TRIP = {"sigmoid_stepwise": "Cast", "sigmoid_symmetric_stepwise": "Cast", "gaussian_stepwise": "ConstantOfShape",
                 "mixed functions and steepnesses": "Concat"}

if MODE == "export":
    test_export()
elif MODE == "helper":
    test_helper()
elif MODE == "refused":
    test_refused()
else:
    raise SystemExit("unknown mode " + MODE)

print(f"largest gap: {worst[0]:.3g} of max(1, |answer|) ({worst[1]}); bound {BOUND_ABSOLUTE} + "
      f"{BOUND_RELATIVE} * |answer|")
for f in failures:
    print("FAILED: " + f)
sys.exit(1 if failures else 0)
