/* The floor for tovrim-cli test: the library's own reader and fann_test_data.
   Usage: bare-test NET DATA */
#include <floatfann.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    struct fann* ann = fann_create_from_file(argv[1]);
    struct fann_train_data* data = fann_read_train_from_file(argv[2]);
    if (!ann || !data) return 1;
    const float mse = fann_test_data(ann, data);
    printf("samples: %u\nmse: %.9g\nbit fail: %u\n", fann_length_train_data(data), mse, fann_get_bit_fail(ann));
    fann_destroy_train(data);
    fann_destroy(ann);
    return 0;
}
