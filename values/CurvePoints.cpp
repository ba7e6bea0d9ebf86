/*
 * Writes a learning curve as CSV text: a header, then one line per point, with the task and
 * validation columns present only when the first point carries them.
 */
#include "CurvePoints.h"

#include "NumberTexts.h"

std::string CurveCsv(const std::vector<TCurvePoint>& points, const std::string& taskName, TCurveAxis axis)
{
    const bool checked = !points.empty() && points.front().task;
    const bool validated = !points.empty() && points.front().validationMse;
    const std::string x = axis == TCurveAxis::Neurons ? "neurons" : "epoch";
    std::string text = x + ",mse";
    if (checked) text += "," + taskName + "_mse,right";
    if (validated) text += ",validation_mse,best";
    text += '\n';
    for (const TCurvePoint& p : points) {
        text += std::to_string(p.epoch) + ',' + CNumber(p.mse);
        if (checked) text += ',' + CNumber(p.task->mse) + ',' + std::to_string(p.task->right);
        // A later point without a validation error writes 0 there; e.g. epoch 5, mse 0.25, not
        // best gives "5,0.25,0,0".
        if (validated) text += ',' + CNumber(p.validationMse.value_or(0.0f)) + (p.best ? ",1" : ",0");
        text += '\n';
    }
    return text;
}
