/* The floor for tovrim-cli add: load a network, run it once on two numbers, print the answer.
   Usage: bare-add NET A B */
#include <floatfann.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    struct fann* ann = fann_create_from_file(argv[1]);
    if (!ann) return 1;
    fann_type in[2] = {strtof(argv[2], NULL) / 20.0f, strtof(argv[3], NULL) / 20.0f};
    printf("%.0f\n", round(fann_run(ann, in)[0] * 20.0f));
    fann_destroy(ann);
    return 0;
}
