#include "gui/cli/heap_pages.hpp"

#include <algorithm>
#include <climits>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANTH_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTH_HEAP_SANITIZED 1
#endif
#endif

#if defined(__GLIBC__) && !defined(ORVANTH_HEAP_SANITIZED)
#define ORVANTH_HEAP_PAGES 1
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace orvanth::gui {

void grow_heap_in_huge_pages(std::size_t bytes)
{
#ifdef ORVANTH_HEAP_PAGES
    constexpr std::size_t huge_page = std::size_t(2) << 20;
    // Blocks below the largest size malloc may still take from the heap rather than map.
    constexpr std::size_t block = std::size_t(16) << 20;
    // Beyond this the heap would be trimmed again (the threshold is an int).
    constexpr std::size_t most = std::size_t(1) << 30;
    if ( bytes < 8 * huge_page )
        return;
    bytes = std::min(bytes, most);

    // Freed blocks go back to the top of the heap, which is kept; blocks of up to 32 MiB
    // come from the heap instead of mappings of their own.
    if ( !mallopt(M_TRIM_THRESHOLD, INT_MAX) || !mallopt(M_MMAP_THRESHOLD, int(block * 2)) )
        return;

    std::vector<void*> blocks;
    blocks.reserve(bytes / block + 1);
    for ( std::size_t grown = 0; grown < bytes; grown += block )
    {
        void* taken = std::malloc(block);
        if ( !taken )
            break;
        blocks.push_back(taken);
    }
    if ( !blocks.empty() )
    {
        // The heap grows upwards in one piece: advise the span of the blocks, the
        // pages fully inside it.
        auto first = reinterpret_cast<std::uintptr_t>(*std::min_element(blocks.begin(), blocks.end()));
        auto last = reinterpret_cast<std::uintptr_t>(*std::max_element(blocks.begin(), blocks.end())) + block;
        if ( last - first <= blocks.size() * (block + huge_page) )
        {
            const std::uintptr_t start = (first + huge_page - 1) / huge_page * huge_page;
            const std::uintptr_t end = last / huge_page * huge_page;
            if ( end > start )
                madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
        }
    }
    // Newest first, each joining the top of the heap.
    for ( auto it = blocks.rbegin(); it != blocks.rend(); ++it )
        std::free(*it);
#else
    (void)bytes;
#endif
}

} // namespace orvanth::gui
