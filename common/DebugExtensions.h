#pragma once

#include <iterator>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace quorrix {

// Developer dumps of a collection to the platform log, one element per line.
class DebugExtensions {
public:
    // "<element type> collection with <n> elements:", then " - element" per element.
    template <class Collection>
    static void LogCollection(const Collection& collection) {
        using Element = std::decay_t<decltype(*std::begin(collection))>;
        std::ostringstream out;
        out << engine::ShortTypeName<Element>() << " collection with " << std::size(collection) << " elements:\n";
        for (const auto& element : collection) out << " - " << element << "\n";
        engine::Log::Info(out.str());
    }

    // "<element type> elements:", then " - element" from where the iterator stands up to `end`.
    template <class Iterator>
    static void LogElements(Iterator current, Iterator end) {
        using Element = std::decay_t<decltype(*current)>;
        std::ostringstream out;
        out << engine::ShortTypeName<Element>() << " elements:\n";
        for (; current != end; ++current) out << " - " << *current << "\n";
        engine::Log::Info(out.str());
    }
};

}  // namespace quorrix
