#pragma once
// A network's connections and weights, in the library's order.

#include "BroxFann.h"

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
