/*
 * Registers the validation options on a CLI11 command and carries their values on to training and
 * its report. Add binds the parsed values to the struct's fields. Load then reads the data file,
 * if one was named, for a given network, and For points a TValidation at that loaded data. After
 * training, Lines and AddJson turn the result's best report into text or JSON. The optional that
 * Load returns must outlive the TValidation that For builds, because For keeps only a pointer into
 * it.
 */
#include "ValidationOptions.h"

#include "Arguments.h"
#include "InputFile.h"
#include "NumberTexts.h"
#include "Translation.h"

void TValidationOptions::Add(CLI::App& command, bool offerKeepBest)
{
    // The validate option is kept so that the later options can require it with needs: CLI11 then
    // refuses --patience, --min-improvement or --keep-best on a command line without --validate.
    CLI::Option* validate =
        command
            .add_option("--validate", file,
                        TrS("ValidationOptions",
                            "Measure the network on this data file at every report (a validation set): the curve "
                            "and the output show its error and the best report by it"))
            ->check(FileName())
            ->type_name("DATA");
    // AtLeast(1) refuses 0, so a given patience is at least one report; when the option is not
    // given, patience stays empty.
    command
        .add_option("--patience", patience,
                    TrS("ValidationOptions",
                        "Stop after this many reports in a row without a new best validation error, and save the "
                        "network of the best report"))
        ->check(AtLeast(1))
        ->needs(validate);
    // capture_default_str shows the field's initial 0 in the help, and FloatBetween(0, 1) accepts
    // shares from 0 to 1, both ends included.
    command
        .add_option("--min-improvement", minImprovement,
                    TrS("ValidationOptions",
                        "A new best validation error must lie below the best so far by more than this share of it "
                        "(0: any lower error)"))
        ->capture_default_str()
        ->check(FloatBetween(0, 1))
        ->needs(validate);
    // The flag exists only when offerKeepBest is true; otherwise keepBest keeps its default of
    // false.
    if (offerKeepBest)
        command
            .add_flag("--keep-best", keepBest,
                      TrS("ValidationOptions",
                          "Save the network of the best report by the validation set rather than the last (always so "
                          "with --patience)"))
            ->needs(validate);
}

std::optional<TTrainingDataFile> TValidationOptions::Load(const TBroxFann& net) const
{
    // Without --validate there is nothing to read, and no file is opened.
    if (!file) return std::nullopt;
    // The TInputFile is a temporary that lives only through LoadData, so its spool file or
    // descriptor is released as soon as the data has been read.
    return LoadData(TInputFile(*file), net);
}

TValidation TValidationOptions::For(const std::optional<TTrainingDataFile>& data) const
{
    TValidation validation;
    // The pointer refers into the caller's optional, so that optional must stay alive and in place
    // while the returned validation is used; an empty optional gives a null pointer.
    validation.data = data ? &*data : nullptr;
    validation.patience = patience;
    validation.minImprovement = minImprovement;
    validation.keepBest = keepBest;
    // dataUnits is set to true on every call and is not taken from any option.
    validation.dataUnits = true;
    return validation;
}

std::string TValidationOptions::Lines(const TFileTrainingResult& result, bool neurons) const
{
    // An empty best gives an empty string, so the caller prints nothing.
    if (!result.best) return {};
    const TBestReport& best = *result.best;
    // The two error texts differ only in naming the units, chosen by the result's
    // validationInDataUnits; both numbers are formatted by CNumber.
    const QString errors = (result.validationInDataUnits
                                ? Tr("ValidationOptions", "error %1, validation error %2 (mean squared, the data's units)")
                                : Tr("ValidationOptions", "error %1, validation error %2"))
                               .arg(QString::fromStdString(CNumber(best.mse)),
                                    QString::fromStdString(CNumber(best.validationMse)));
    // neurons switches the wording between hidden neurons added and epochs; best.step is printed
    // as it stands either way.
    QString lines = (neurons ? Tr("ValidationOptions", "best after %1 hidden neurons added: %2")
                             : Tr("ValidationOptions", "best at epoch %1: %2"))
                        .arg(QString::number(best.step), errors);
    // A best report that holds its own network is the one saved; otherwise the last network is.
    lines += best.net ? Tr("ValidationOptions", " (saved)") : Tr("ValidationOptions", " (the last is saved)");
    lines += u'\n';
    // The stop line needs both the result's flag and a set patience, because *patience is read
    // here.
    if (result.patienceRanOut && patience)
        lines += (neurons ? Tr("ValidationOptions", "stopped after %1 hidden neurons added: no new best in %2 reports")
                          : Tr("ValidationOptions", "stopped at epoch %1: no new best in %2 reports"))
                     .arg(QString::number(result.steps), QString::number(*patience)) +
                 u'\n';
    return lines.toStdString();
}

void TValidationOptions::AddJson(QJsonObject& report, const TFileTrainingResult& result, bool neurons) const
{
    if (!result.best) return;
    const TBestReport& best = *result.best;
    // The key for the step follows neurons, e.g. {"epoch": 12, ...} for epochs or
    // {"neurons_added": 3, ...} for cascade; saved is true only when the best report holds a
    // network.
    report.insert("best", QJsonObject{{neurons ? "neurons_added" : "epoch", static_cast<qint64>(best.step)},
                                      {"mse", JsonNumber(best.mse)},
                                      {"validation_mse", JsonNumber(best.validationMse)},
                                      {"saved", best.net != nullptr}});
    // Written whenever a best report exists, false included, so the JSON always says whether the
    // run stopped early.
    report.insert("patience_ran_out", result.patienceRanOut);
    // For gives every validation in the data's units: a scaled network's descaled, any other's raw.
    report.insert("validation_units", "raw");
}
