/*
 * Runs TrainFromFile on a std::jthread and sends everything it produces back to this object's
 * thread through queued calls: reports as Reported, pictures as DiagramDrawn, and the end as
 * Finished or Failed. Start wraps the caller's job control in one that calls the caller's hook,
 * queues the report, sometimes draws, and stops on FStop's token. The worker never writes FRunning
 * and FResult; Start and StopAndWait set them on the calling thread, and queued calls set them on
 * this object's thread.
 */
#include "TrainingJob.h"

#include "BroxFann.h"
#include "TrainingDataFile.h"

#include <QMetaObject>

#include <chrono>
#include <exception>

TTrainingJob::TTrainingJob(QObject* parent) : QObject(parent) {}

TTrainingJob::~TTrainingJob()
{
    // The worker's last queued calls die with this object.
    if (FWorker.joinable()) {
        FStop.request_stop();
        FWorker.join();
    }
}

void TTrainingJob::Start(TBroxFann& net, const TTrainingDataFile& data, TFileTraining training, bool diagram)
{
    // Waits for an earlier worker to end, because assigning over a joinable jthread would request
    // its stop and join it in place.
    if (FWorker.joinable()) FWorker.join();
    FRunning = true;
    FResult.reset();
    // A fresh source is needed because a stop, once requested, stays requested, and the old token
    // would end this training at its first report.
    FStop = std::stop_source();
    FWorker = std::jthread([this, &net, &data, training = std::move(training), diagram, stop = FStop.get_token()]() mutable {
        using TClock = std::chrono::steady_clock;
        TClock::time_point drawn{};
        const TJobControl caller = training.control;
        training.control = TJobControl(
            [this, &net, diagram, &drawn, &caller](const TJobReport& report) {
                caller.Report(report);
                QMetaObject::invokeMethod(this, [this, report] { emit Reported(report); }, Qt::QueuedConnection);
                // Draws at most one picture per DiagramMilliseconds. With the last drawing at 0
                // ms, reports at 300 and 600 ms draw only at 600.
                if (!diagram || TClock::now() - drawn < std::chrono::milliseconds(DiagramMilliseconds)) return;
                drawn = TClock::now();
                QImage picture;
                try {
                    net.CreateNeuronBmp(picture);
                } catch (const std::exception&) {
                    return;  // too large to draw: the training goes on without its picture
                }
                QMetaObject::invokeMethod(this, [this, picture] { emit DiagramDrawn(picture); }, Qt::QueuedConnection);
            },
            stop);
        try {
            TFileTrainingResult result = TrainFromFile(net, data, training);
            QMetaObject::invokeMethod(
                this,
                [this, result = std::move(result)]() mutable {
                    FResult = std::move(result);
                    FRunning = false;
                    emit Finished();
                },
                Qt::QueuedConnection);
        } catch (const std::exception& error) {
            const QString message = QString::fromStdString(error.what());
            QMetaObject::invokeMethod(
                this,
                [this, message] {
                    FRunning = false;
                    emit Failed(message);
                },
                Qt::QueuedConnection);
        }
    });
}

void TTrainingJob::Stop()
{
    FStop.request_stop();
}

void TTrainingJob::StopAndWait()
{
    // Cuts every connection of this object's signals before joining, so calls the worker has
    // already queued emit to no slot.
    disconnect(this, nullptr, nullptr, nullptr);
    if (FWorker.joinable()) {
        FStop.request_stop();
        FWorker.join();
    }
    FRunning = false;
}
