#pragma once

#include "tel_u_call.h"

#include <memory>
#include <vector>

namespace telefony {

// The records of a call list, in blocks. A freed list hands its blocks to a shared reserve, and
// the next list takes them from there: an import of a few hundred thousand calls then writes
// into memory the process has used before instead of into fresh pages, which cost more than
// reading the lines. The reserve keeps a bounded number of blocks.
class TTelCallStore
{
public:
    TTelCallStore() = default;
    ~TTelCallStore();
    TTelCallStore(const TTelCallStore&) = delete;
    TTelCallStore& operator=(const TTelCallStore&) = delete;

    size_t Size() const { return m_size; }
    TCall& operator[](size_t index) { return m_blocks[index / BlockSize][index % BlockSize]; }
    const TCall& operator[](size_t index) const { return m_blocks[index / BlockSize][index % BlockSize]; }

    void Append(TCall&& call);
    // Disposes of the records from `size` on, the last first.
    void Truncate(size_t size);

    static constexpr size_t BlockSize = 256;

private:
    using Block = std::unique_ptr<TCall[]>;

    std::vector<Block> m_blocks;
    size_t m_size = 0;
};

} // namespace telefony
