#pragma once
// The live curve of a training: the training error and the validation error against the epochs,
// on a log axis, the best epoch marked. Drawn with QPainter (no Qt Charts in the window).
// Points are added as reports arrive; the widget repaints only when asked (Refresh), so the
// caller decides how often.

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class TErrorCurve : public QWidget {
    Q_OBJECT
public:
    explicit TErrorCurve(QWidget* parent = nullptr);

    void Clear();
    void Add(std::uint64_t epoch, float error, std::optional<float> validation);
    void MarkBest(std::optional<std::uint64_t> epoch);
    // Repaints where points came since the last time.
    void Refresh();
    std::size_t Points() const { return FEpochs.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override { return {480, 260}; }

private:
    std::vector<std::uint64_t> FEpochs;
    std::vector<float> FErrors;
    std::vector<std::optional<float>> FValidation;
    std::optional<std::uint64_t> FBest;
    bool FDirty = false;
};
