/*
 * Trains the 2-5-2-1 network on the 121 sums in three ways. One way uses raw FANN calls on a
 * network it builds itself. The other two train a TBroxFann through AdditionTask's own loop,
 * either bare or wrapped in a TTaskRecorder.
 */
#include "Presses.h"

#include "LearningCurve.h"
#include "Task.h"

#include <cstdlib>

PFann MakeBareNetwork(unsigned seed)
{
    const unsigned layers[] = {2, 5, 2, 1};
    PFann ann = fann_create_standard_array(4, layers);
    // fann_randomize_weights draws from rand(), so seeding just before it gives the same start
    // weights for the same seed.
    std::srand(seed);
    fann_randomize_weights(ann, -0.5f, 0.5f);
    fann_set_learning_rate(ann, 0.7f);
    fann_set_learning_momentum(ann, 0.0f);
    fann_set_activation_steepness_hidden(ann, 0.5f);
    fann_set_activation_steepness_output(ann, 0.5f);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID);
    fann_set_activation_function_output(ann, FANN_SIGMOID);
    fann_set_training_algorithm(ann, FANN_TRAIN_RPROP);
    // Starts the error sum empty, so fann_get_MSE after a press covers only that press's steps.
    fann_reset_MSE(ann);
    return ann;
}

void BarePress(PFann ann, int epochs)
{
    // Bare on purpose: the quotients are formed inside the loop, as a hand-written loop would.
    float inputs[2];
    float outputs[1];
    for (int epoch = 1; epoch <= epochs; ++epoch)
        for (int i = 0; i <= 10; ++i)
            for (int j = 0; j <= 10; ++j) {
                // For i = 3 and j = 4 the step trains inputs 0.3 and 0.4 towards 0.35; each
                // quotient is taken in long double and rounded to float once.
                inputs[0] = static_cast<float>(i / 10.0L);
                inputs[1] = static_cast<float>(j / 10.0L);
                outputs[0] = static_cast<float>((i + j) / 20.0L);
                fann_train(ann, inputs, outputs);
            }
}

void WrapperPress(TBroxFann& net, int epochs)
{
    AdditionTask().Train(net, epochs);
}

void CurvePress(TBroxFann& net, int epochs)
{
    TTaskRecorder curve(AdditionTask());
    // The recorder sees the untrained network before Train and the trained one in Finish, so the
    // curve spans the whole press.
    curve.Record(net);
    curve.Train(net, epochs);
    curve.Finish(net);
}
