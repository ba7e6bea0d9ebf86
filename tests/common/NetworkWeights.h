#pragma once
// A network's connections and weights, in the library's order; the runner of the readers'
// tables of damaged files.

#include "BroxFann.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

inline std::vector<TFann_Connection> Connections(const TBroxFann& net)
{
    std::vector<TFann_Connection> c(net.GetTotalConnections());
    net.GetConnectionArray(c.data());
    return c;
}

inline std::vector<float> Weights(const TBroxFann& net)
{
    std::vector<float> w;
    for (const TFann_Connection& c : Connections(net)) w.push_back(c.weight);
    return w;
}

// A damaged or crafted file and what its refusal must say.
struct TDamagedFile {
    const char* damage;
    std::string text;
    std::string expected;  // line, field and what is wrong
};

// Writes each file in turn and has read read it with net: each is refused with what (the kind of
// file) and its path first, then the expected text, and net keeps its weights.
inline void ExpectEachRefused(const std::vector<TDamagedFile>& files, TBroxFann& net, const std::string& what,
                              const std::function<void(const QString& path)>& read)
{
    const testfiles::Folder folder;
    const auto weights = Weights(net);
    for (const TDamagedFile& bad : files) {
        SCOPED_TRACE(bad.damage);
        const QString path = folder.Write("bad", bad.text);
        const std::string message = testfiles::Raised<Exception>([&] { read(path); });
        EXPECT_TRUE(message.starts_with(what + ": " + path.toStdString() + ": ")) << message;
        EXPECT_NE(message.find(bad.expected), std::string::npos) << message;
        EXPECT_EQ(Weights(net), weights);
    }
}
