#pragma once
// A network as the bytes of its saved file: what a plan's fingerprint hashes and what a shard
// file carries of each run.

#include "BroxFann.h"

#include <QByteArray>

QByteArray SavedNetworkBytes(const TBroxFann& net);
