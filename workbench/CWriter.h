#pragma once
// What the float and the fixed-point C code share: the name rules, the header, numbers as C
// literals, tables, and the neurons that one loop can compute. Internal to the export.

#include "CExportOptions.h"
#include "FannTypes.h"
#include "RunLayout.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A float as the shortest C literal that reads back as the same float ("0.5f", "-1e-05f").
std::string CFloat(float value);

// A static const table of the name prefix_what, of the given C type, eight values a line.
std::string CTable(const std::string& prefix, const std::string& what, const std::string& type,
                   const std::vector<std::string>& values);

// The code of a run of layout: the source from its text, and the header. Both texts
// may hold placeholders: @P@ the name, @N@ the name in capitals (the macros' prefix), @I@ the
// index type (the smallest of int and long that counts every neuron and connection: int may have
// 16 bits), @S@ the type of a table of neuron numbers, @H@ the header's name (in the source's
// #include line only). @ is no character of a name, so no name holds a placeholder.
// The header holds top (its includes and macros of its own), the sizes, then declaration.
TCCode CCode(const TCExportOptions& options, const TRunLayout& layout, const std::string& source,
             const std::string& top, const std::string& declaration);

// The library's name of an activation function in small letters without FANN_: "sigmoid".
std::string FunctionName(TFann_activationfunc_enum function);

// A block of computed neurons that one loop computes: consecutive neurons with the same kind
// (function and steepness, compared by same), the same number of connections, and values read
// from consecutive neurons, the same for each. A block of one is any neuron; contiguous says
// whether its values lie side by side (from base) or need the table of sources.
struct TNeuronBlock {
    std::size_t first = 0, count = 0;  // in layout.computed
    bool contiguous = false;
    std::uint32_t base = 0;
};
template <typename Same>
std::vector<TNeuronBlock> NeuronBlocks(const TRunLayout& layout, Same same)
{
    std::vector<TNeuronBlock> blocks;
    const auto& computed = layout.computed;
    const auto contiguousFrom = [&](const TRunNeuron& n, std::uint32_t& base) {
        base = n.connections ? layout.source[n.firstConnection] : 0;
        for (std::uint32_t k = 0; k < n.connections; ++k)
            if (layout.source[n.firstConnection + k] != base + k) return false;
        return true;
    };
    for (std::size_t i = 0; i < computed.size();) {
        TNeuronBlock block{i, 1, false, 0};
        block.contiguous = contiguousFrom(computed[i], block.base);
        if (block.contiguous)
            for (std::size_t j = i + 1; j < computed.size(); ++j) {
                std::uint32_t base = 0;
                const TRunNeuron &a = computed[j - 1], &b = computed[j];
                if (b.index != a.index + 1 || b.connections != a.connections ||
                    b.firstConnection != a.firstConnection + a.connections || !same(i, j) ||
                    !contiguousFrom(b, base) || base != block.base)
                    break;
                ++block.count;
            }
        blocks.push_back(block);
        i += block.count;
    }
    return blocks;
}

// The statements of a run that set the neurons without connections to one and compute the
// others, block by block: value(block, sum) is a neuron's value from sum, the C expression of its
// sum. The code defines @P@_dot(w, v, n) for the values side by side, @P@_dot_from(w, from, v, n)
// for those read through the table @P@_from, the values v and the index i.
std::string NeuronStatements(const TRunLayout& layout, const std::vector<TNeuronBlock>& blocks, const std::string& one,
                             const std::function<std::string(const TNeuronBlock&, const std::string& sum)>& value);
