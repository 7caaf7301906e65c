#pragma once

#include <QString>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

// Lookups in the owned object lists of the shared models, whose objects carry an ID().

[[noreturn]] inline void ThrowListIndexError(int index)
{
    throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
}

// The object at the position; none outside the list.
template <class T> T* ItemOrNone(const std::vector<std::unique_ptr<T>>& items, int index)
{
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index].get() : nullptr;
}

// The object at the position; the list's index error outside the list.
template <class T> T* ItemAt(const std::vector<std::unique_ptr<T>>& items, int index)
{
    if (index < 0 || index >= static_cast<int>(items.size()))
        ThrowListIndexError(index);
    return items[index].get();
}

// The position of the first object with the ID; -1 when none.
template <class T> int IndexOfID(const std::vector<std::unique_ptr<T>>& items, int id)
{
    const auto found =
        std::find_if(items.begin(), items.end(), [id](const auto& item) { return item->ID() == id; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

template <class T> T* FirstWithID(const std::vector<std::unique_ptr<T>>& items, int id)
{
    return ItemOrNone(items, IndexOfID(items, id));
}
