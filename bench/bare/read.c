/* The floor for importing a table: the library's own reader on the same numbers in its format.
   Usage: bare-read DATA */
#include <floatfann.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    struct fann_train_data* data = fann_read_train_from_file(argv[1]);
    if (!data) return 1;
    printf("samples: %u\n", fann_length_train_data(data));
    fann_destroy_train(data);
    return 0;
}
