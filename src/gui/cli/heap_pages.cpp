#include "gui/cli/heap_pages.hpp"

#include <algorithm>
#include <climits>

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
#include <unistd.h>
#endif

namespace orvanth::gui {

void grow_heap_in_huge_pages(std::size_t bytes)
{
#ifdef ORVANTH_HEAP_PAGES
    constexpr std::size_t huge_page = std::size_t(2) << 20;
    // Beyond this the heap would be trimmed again (the threshold is an int).
    constexpr std::size_t most = std::size_t(1) << 30;
    // malloc's own pad, restored once the heap has grown.
    constexpr int usual_top_pad = 128 * 1024;
    if ( bytes < 8 * huge_page )
        return;
    bytes = std::min(bytes, most);

    // The heap is kept at its largest; blocks of up to 32 MiB (images) come from it
    // instead of mappings of their own.
    if ( !mallopt(M_TRIM_THRESHOLD, INT_MAX) || !mallopt(M_MMAP_THRESHOLD, 32 << 20) )
        return;

    // One block larger than what is left at the top, with the pad asked beyond it: the
    // heap grows once, and malloc writes only near its old end. Blocks spread over the
    // grown part would each have brought in a whole huge page for a header.
    auto end_of_heap = [] { return reinterpret_cast<std::uintptr_t>(sbrk(0)); };
    const std::uintptr_t before = end_of_heap();
    if ( !mallopt(M_TOP_PAD, int(bytes)) )
        return;
    void* taken = std::malloc(2 * huge_page);
    mallopt(M_TOP_PAD, usual_top_pad);
    if ( !taken )
        return;
    const std::uintptr_t after = end_of_heap();
    // The grown part lies at the end of the heap in one piece when malloc took it with sbrk.
    if ( after > before && after - before >= bytes )
    {
        const std::uintptr_t start = (before + huge_page - 1) / huge_page * huge_page;
        const std::uintptr_t end = after / huge_page * huge_page;
        if ( end > start )
            madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    std::free(taken);
#else
    (void)bytes;
#endif
}

} // namespace orvanth::gui
