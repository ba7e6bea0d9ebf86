#pragma once
// A file training on a worker thread, for the window: the workbench's TrainFromFile with a job
// control whose hook hands each report to the window's thread (queued, never waited for) and
// whose stop token the window holds.
//
//   window: Start(net, data, training) -> worker: TrainFromFile(net, data, training)
//     -> each report: Reported(report), queued to the window's thread
//     -> the end: Finished() there, the result in Result(); or Failed(message)
//   Stop(): the training ends at its next report, the network as it then is.
//   With a diagram asked for, the worker also draws the network (TBroxFann::CreateNeuronBmp) at
//   a report, at most every DiagramMilliseconds, between epochs, where the network holds still,
//   and hands the picture over as DiagramDrawn(image).
//
// The network and the data belong to the window and outlive the training; the window leaves them
// alone while Running(). Destroying the job stops the training and waits for the worker: reports
// still queued are then dropped with the job.

#include "FileTraining.h"
#include "JobControl.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <optional>
#include <thread>

class TBroxFann;
class TTrainingDataFile;

class TTrainingJob : public QObject {
    Q_OBJECT
public:
    explicit TTrainingJob(QObject* parent = nullptr);
    ~TTrainingJob() override;

    static constexpr int DiagramMilliseconds = 500;

    // training's job control is replaced by the job's own; its hook, where it has one, is still
    // called first with each report, on the worker (a probe's or a test's), and its stop token
    // is not used: Stop() stops.
    void Start(TBroxFann& net, const TTrainingDataFile& data, TFileTraining training, bool diagram = false);
    void Stop();
    // Stops the training and waits for the worker; what it then reports is dropped.
    void StopAndWait();
    bool Running() const { return FRunning; }
    const std::optional<TFileTrainingResult>& Result() const { return FResult; }

signals:
    void Reported(const TJobReport& report);
    void DiagramDrawn(const QImage& diagram);
    void Finished();
    void Failed(const QString& message);

private:
    // Made before the worker, so that a stop reaches it however soon it is asked for.
    std::stop_source FStop;
    std::jthread FWorker;
    bool FRunning = false;
    std::optional<TFileTrainingResult> FResult;
};
