/* The exported float code of a network against the library's fann_run on the same network, in a
   bare C loop: the time of one sample each way, median of interleaved repetitions, and their
   ratio; both answer every sample alike, bit for bit. FOLDER holds adds.net and wide.net, whose
   generated code is compiled in.
     bare-export FOLDER                          times both networks both ways
     bare-export FOLDER adds|wide library|code   runs the samples once one way, for counting
                                                 the instructions of fann_run or NAME_run */
#define _POSIX_C_SOURCE 199309L
#include "adds.h"
#include "wide.h"

#include <floatfann.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define SAMPLES 1000
#define REPETITIONS 21

typedef void (*Run)(const float *input, float *output);

static volatile float sink;

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int Compare(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

/* Seconds a sample over passes passes of the samples, through the library or the code. */
static double Time(struct fann *ann, Run run, const float *inputs, unsigned inputCount, unsigned passes)
{
    float out[64];
    float total = 0.0f;
    unsigned p, s;
    const double start = Now();
    for (p = 0; p < passes; ++p)
        for (s = 0; s < SAMPLES; ++s) {
            const float *in = inputs + (size_t)s * inputCount;
            if (run) {
                run(in, out);
                total += out[0];
            } else {
                total += fann_run(ann, (fann_type *)in)[0];
            }
        }
    sink = total;
    return (Now() - start) / ((double)passes * SAMPLES);
}

/* Times the network name both ways; with only set ("library" or "code"), runs its samples once
   that way instead. */
static int Measure(const char *folder, const char *name, const char *title, Run run, const char *only)
{
    char path[4096];
    struct fann *ann;
    unsigned inputCount, outputCount, s, k, r, passes = 1;
    float *inputs;
    double library[REPETITIONS], code[REPETITIONS];
    snprintf(path, sizeof path, "%s/%s.net", folder, name);
    ann = fann_create_from_file(path);
    if (!ann) return 1;
    inputCount = fann_get_num_input(ann);
    outputCount = fann_get_num_output(ann);
    inputs = malloc(sizeof *inputs * inputCount * SAMPLES);
    srand(1);
    for (s = 0; s < SAMPLES * inputCount; ++s) inputs[s] = (float)rand() / (float)RAND_MAX * 2.0f - 1.0f;
    if (only) {
        Time(ann, strcmp(only, "code") == 0 ? run : NULL, inputs, inputCount, 1);
        free(inputs);
        fann_destroy(ann);
        return 0;
    }
    for (s = 0; s < SAMPLES; ++s) {
        float out[64];
        const fann_type *expected = fann_run(ann, inputs + (size_t)s * inputCount);
        run(inputs + (size_t)s * inputCount, out);
        for (k = 0; k < outputCount; ++k)
            if (memcmp(&expected[k], &out[k], sizeof(float)) != 0) {
                fprintf(stderr, "bare-export: %s: sample %u differs from fann_run\n", name, s);
                return 1;
            }
    }
    /* About 50 ms a measurement. */
    while (Time(ann, NULL, inputs, inputCount, passes) * passes * SAMPLES < 0.05) passes *= 2;
    for (r = 0; r < REPETITIONS; ++r) {
        if (r % 2) {
            code[r] = Time(ann, run, inputs, inputCount, passes);
            library[r] = Time(ann, NULL, inputs, inputCount, passes);
        } else {
            library[r] = Time(ann, NULL, inputs, inputCount, passes);
            code[r] = Time(ann, run, inputs, inputCount, passes);
        }
    }
    qsort(library, REPETITIONS, sizeof(double), Compare);
    qsort(code, REPETITIONS, sizeof(double), Compare);
    {
        const double libraryTime = library[REPETITIONS / 2], codeTime = code[REPETITIONS / 2];
        printf("%-32s fann_run %9.1f ns  generated code %9.1f ns  ratio %.2f\n", title, libraryTime * 1e9,
               codeTime * 1e9, codeTime / libraryTime);
    }
    free(inputs);
    fann_destroy(ann);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 4)
        return Measure(argv[1], argv[2], "", strcmp(argv[2], "adds") == 0 ? adds_run : wide_run, argv[3]);
    if (argc != 2) return 2;
    printf("exported C code against fann_run, a sample, median of %d (goal: ratio <= 1.0)\n", REPETITIONS);
    return Measure(argv[1], "adds", "the demo's 2-5-2-1 network", adds_run, NULL) ||
           Measure(argv[1], "wide", "a 20-100-10 network", wide_run, NULL);
}
