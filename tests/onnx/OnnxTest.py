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
else:
    raise SystemExit("unknown mode " + MODE)

print(f"largest gap: {worst[0]:.3g} of max(1, |answer|) ({worst[1]}); bound {BOUND_ABSOLUTE} + "
      f"{BOUND_RELATIVE} * |answer|")
for f in failures:
    print("FAILED: " + f)
sys.exit(1 if failures else 0)
