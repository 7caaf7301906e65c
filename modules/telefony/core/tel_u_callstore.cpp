/*
 * Stores calls in blocks of fixed size and recycles the blocks through a reserve that all stores
 * share under a mutex. Slots past the current size hold empty records, which is what lets a block
 * be handed on.
 */
#include "tel_u_callstore.h"

#include <QGlobalStatic>

#include <mutex>

namespace telefony {

namespace {

// About 64 MiB of records.
constexpr size_t MaxReserveBlocks = (64u << 20) / (TTelCallStore::BlockSize * sizeof(TCall));

class BlockReserve
{
public:
    std::unique_ptr<TCall[]> Take()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_blocks.empty()) {
                std::unique_ptr<TCall[]> block = std::move(m_blocks.back());
                m_blocks.pop_back();
                return block;
            }
        }
        // Allocated after the lock is released, so other threads do not wait for it.
        return std::make_unique<TCall[]>(TTelCallStore::BlockSize);
    }

    // Takes a block whose records are all empty again.
    void Give(std::unique_ptr<TCall[]> block)
    {
        // When the reserve is full, the block is freed with the parameter.
        const std::lock_guard lock(m_mutex);
        if (m_blocks.size() < MaxReserveBlocks)
            m_blocks.push_back(std::move(block));
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<TCall[]>> m_blocks;
};

// A list that outlives the reserve at the program's end frees its blocks itself.
Q_GLOBAL_STATIC(BlockReserve, Reserve)

} // namespace

TTelCallStore::~TTelCallStore()
{
    Truncate(0);
}

void TTelCallStore::Append(TCall&& call)
{
    if (m_size == m_blocks.size() * BlockSize)
        m_blocks.push_back(Reserve.isDestroyed() ? std::make_unique<TCall[]>(BlockSize) : Reserve->Take());
    (*this)[m_size] = std::move(call);
    ++m_size;
}

void TTelCallStore::Truncate(size_t size)
{
    // Records are emptied before their block goes back, as the reserve expects. A size above the
    // current one changes nothing.
    while (m_size > size)
        (*this)[--m_size] = TCall();
    // Rounded up: BlockSize + 1 calls need two blocks, 0 calls none.
    const size_t blocks = (size + BlockSize - 1) / BlockSize;
    while (m_blocks.size() > blocks) {
        if (!Reserve.isDestroyed())
            Reserve->Give(std::move(m_blocks.back()));
        m_blocks.pop_back();
    }
}

} // namespace telefony
