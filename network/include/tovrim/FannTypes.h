#pragma once
// Our names for the network library's types. The library is the float build of FANN:
// every network value is a float. Only these names cross into the rest of the program.

#include <floatfann.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

// The handle of one library network; the record behind it is opaque to us.
using PFann = struct fann*;

// The library's own connection record, used as is so that the library can fill our arrays.
using TFann_Connection = struct fann_connection;
using PFann_Connection = TFann_Connection*;

static_assert(sizeof(fann_type) == 4 && std::is_same_v<fann_type, float>,
              "the float build of the library is required");
static_assert(std::is_same_v<decltype(TFann_Connection::from_neuron), std::uint32_t> &&
                  std::is_same_v<decltype(TFann_Connection::to_neuron), std::uint32_t> &&
                  std::is_same_v<decltype(TFann_Connection::weight), float>,
              "a connection is two 32-bit neuron indices and a 32-bit weight");
static_assert(offsetof(TFann_Connection, from_neuron) == 0 &&
                  offsetof(TFann_Connection, to_neuron) == 4 &&
                  offsetof(TFann_Connection, weight) == 8 && sizeof(TFann_Connection) == 12,
              "a connection's fields follow each other in this order, without gaps");

// Run copies at most this many output values.
inline constexpr std::size_t Fann_Type_Array_Length = 65536;

// Activation functions, one byte each in the network object; the library takes them as 32-bit codes.
enum class TFann_activationfunc_enum : std::uint8_t {
    FANN_LINEAR = 0,
    FANN_THRESHOLD = 1,
    FANN_THRESHOLD_SYMMETRIC = 2,
    FANN_SIGMOID = 3,
    FANN_SIGMOID_STEPWISE = 4,
    FANN_SIGMOID_SYMMETRIC = 5,
    FANN_SIGMOID_SYMMETRIC_STEPWISE = 6,
    FANN_GAUSSIAN = 7,
    FANN_GAUSSIAN_SYMMETRIC = 8,
    FANN_GAUSSIAN_STEPWISE = 9,
    FANN_ELLIOT = 10,
    FANN_ELLIOT_SYMMETRIC = 11,
    FANN_LINEAR_PIECE = 12,
    FANN_LINEAR_PIECE_SYMMETRIC = 13,
    FANN_SIN_SYMMETRIC = 14,
    FANN_COS_SYMMETRIC = 15,
    FANN_SIN = 16,
    FANN_COS = 17,
};

static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_LINEAR) == ::FANN_LINEAR);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_THRESHOLD) == ::FANN_THRESHOLD);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_THRESHOLD_SYMMETRIC) == ::FANN_THRESHOLD_SYMMETRIC);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_SIGMOID) == ::FANN_SIGMOID);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_SIGMOID_STEPWISE) == ::FANN_SIGMOID_STEPWISE);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_SIGMOID_SYMMETRIC) == ::FANN_SIGMOID_SYMMETRIC);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_SIGMOID_SYMMETRIC_STEPWISE) == ::FANN_SIGMOID_SYMMETRIC_STEPWISE);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_GAUSSIAN) == ::FANN_GAUSSIAN);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_GAUSSIAN_SYMMETRIC) == ::FANN_GAUSSIAN_SYMMETRIC);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_GAUSSIAN_STEPWISE) == ::FANN_GAUSSIAN_STEPWISE);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_ELLIOT) == ::FANN_ELLIOT);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_ELLIOT_SYMMETRIC) == ::FANN_ELLIOT_SYMMETRIC);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_LINEAR_PIECE) == ::FANN_LINEAR_PIECE);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_LINEAR_PIECE_SYMMETRIC) == ::FANN_LINEAR_PIECE_SYMMETRIC);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_SIN_SYMMETRIC) == ::FANN_SIN_SYMMETRIC);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_COS_SYMMETRIC) == ::FANN_COS_SYMMETRIC);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_SIN) == ::FANN_SIN);
static_assert(static_cast<int>(TFann_activationfunc_enum::FANN_COS) == ::FANN_COS);

// Training algorithms, one byte each in the network object; the library takes them as 32-bit codes.
enum class TFann_train_enum : std::uint8_t {
    FANN_TRAIN_INCREMENTAL = 0,
    FANN_TRAIN_BATCH = 1,
    FANN_TRAIN_RPROP = 2,
    FANN_TRAIN_QUICKPROP = 3,
    FANN_TRAIN_SARPROP = 4,
};

static_assert(static_cast<int>(TFann_train_enum::FANN_TRAIN_INCREMENTAL) == ::FANN_TRAIN_INCREMENTAL);
static_assert(static_cast<int>(TFann_train_enum::FANN_TRAIN_BATCH) == ::FANN_TRAIN_BATCH);
static_assert(static_cast<int>(TFann_train_enum::FANN_TRAIN_RPROP) == ::FANN_TRAIN_RPROP);
static_assert(static_cast<int>(TFann_train_enum::FANN_TRAIN_QUICKPROP) == ::FANN_TRAIN_QUICKPROP);
static_assert(static_cast<int>(TFann_train_enum::FANN_TRAIN_SARPROP) == ::FANN_TRAIN_SARPROP);

// The error that training minimises: the library's default, tanh (which weighs large
// differences more), or the plain difference.
enum class TFann_errorfunc_enum : std::uint8_t {
    FANN_ERRORFUNC_LINEAR = 0,
    FANN_ERRORFUNC_TANH = 1,
};

static_assert(static_cast<int>(TFann_errorfunc_enum::FANN_ERRORFUNC_LINEAR) == ::FANN_ERRORFUNC_LINEAR);
static_assert(static_cast<int>(TFann_errorfunc_enum::FANN_ERRORFUNC_TANH) == ::FANN_ERRORFUNC_TANH);

// The library's own names of its codes, indexed by code: "FANN_SIGMOID", "FANN_TRAIN_RPROP".
std::span<const char* const> ActivationFunctionNames();
std::span<const char* const> TrainingAlgorithmNames();
std::span<const char* const> ErrorFunctionNames();
