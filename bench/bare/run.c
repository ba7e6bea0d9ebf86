/* The floor for tovrim-cli run: a network's outputs for each line of inputs on stdin, with
   nothing but the library and stdio. Usage: bare-run NET */
#include <floatfann.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    struct fann* ann = fann_create_from_file(argv[1]);
    if (!ann) return 1;
    const unsigned inputs = fann_get_num_input(ann), outputs = fann_get_num_output(ann);
    fann_type* in = malloc(sizeof *in * (inputs ? inputs : 1));
    for (;;) {
        for (unsigned i = 0; i < inputs; ++i)
            if (scanf("%f", &in[i]) != 1) goto done;
        const fann_type* out = fann_run(ann, in);
        for (unsigned k = 0; k < outputs; ++k) printf(k ? " %.9g" : "%.9g", out[k]);
        putchar('\n');
    }
done:
    free(in);
    fann_destroy(ann);
    return 0;
}
