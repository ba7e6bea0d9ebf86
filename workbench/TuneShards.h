#pragma once
// The shard files that carry a shard's runs from the process that trained them (RunTune with a
// shard) to the merge, which puts every shard of one plan back into the whole plan's results:
//
//   TTuneResults of a shard -> ShardBytes -> the file (anywhere, any machine)
//   every shard's file, as bytes or paths -> MergeShards -> TTuneResults of the whole plan,
//     each run's network as the bytes of its saved file (TTuneResults::networks)
//
// A file holds the plan's fingerprint, the shard, the plan's size and the shard's runs with their
// curves, results and networks; floats travel as their bits, so a merge gives exactly what the
// unsharded run does.

#include "BroxFann.h"
#include "TuneSession.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// "I/N" with 1 <= I <= N: the shard I of N; none otherwise.
std::optional<TShard> ParseShard(const std::string& text);

// The shard file of results, which RunTune trained with a shard (its fingerprint, shard and runs).
QByteArray ShardBytes(const TTuneResults& results);

// One shard file: the name that refusals give it, and its bytes.
struct TShardFile {
    QString name;
    QByteArray bytes;
};
// Reads shard files into the whole plan's results, every run Trained; refuses files of different
// plans or of another version, a shard missing or given twice, and files that are no shard.
TTuneResults MergeShards(const std::vector<TShardFile>& files);
// The same for the files at paths, named as given.
TTuneResults MergeShards(const std::vector<QString>& paths);
