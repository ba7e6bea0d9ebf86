/* The floor for tovrim-cli train-file: the library reads the data, trains on it and saves.
   Usage: bare-train NET DATA OUT EPOCHS DESIRED_ERROR [REPORT_EVERY]; with REPORT_EVERY a
   callback takes the error at that interval, as a learning curve would. */
#include <floatfann.h>
#include <stdio.h>
#include <stdlib.h>

static unsigned points;
static float last;

static int FANN_API Report(struct fann* ann, struct fann_train_data* data, unsigned max_epochs,
                           unsigned epochs_between_reports, float desired_error, unsigned epochs)
{
    (void)data; (void)max_epochs; (void)epochs_between_reports; (void)desired_error; (void)epochs;
    last = fann_get_MSE(ann);
    ++points;
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 7) return 2;
    struct fann* ann = fann_create_from_file(argv[1]);
    struct fann_train_data* data = fann_read_train_from_file(argv[2]);
    if (!ann || !data) return 1;
    unsigned every = 1000;
    if (argc == 7) {
        every = (unsigned)strtoul(argv[6], NULL, 10);
        fann_set_callback(ann, Report);
    } else {
        fann_set_callback(ann, NULL);
        fann_set_error_log((struct fann_error*)ann, NULL);
    }
    fann_train_on_data(ann, data, (unsigned)strtoul(argv[4], NULL, 10), argc == 7 ? every : 0, strtof(argv[5], NULL));
    printf("%.7f\n", fann_get_MSE(ann));
    if (fann_save(ann, argv[3]) != 0) return 1;
    fann_destroy_train(data);
    fann_destroy(ann);
    return 0;
}
