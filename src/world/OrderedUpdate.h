#pragma once

#include <cstddef>
#include <vector>

// The one removal rule of the world's managers: visits the list in order and calls step on each
// element; an element for which step returns false is taken out at once (onRemoved gets it), and
// the element after it moves into the index being visited, so it is still stepped in the same
// pass. Elements appended during the pass are stepped too.
template <typename T, typename Step, typename OnRemoved>
void UpdateInOrder(std::vector<T>& list, Step step, OnRemoved onRemoved) {
    std::size_t i = 0;
    while (i < list.size()) {
        if (step(list[i])) {
            ++i;
            continue;
        }
        T removed = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        onRemoved(std::move(removed));
    }
}
