#pragma once

#include <cstddef>

namespace orvanth::gui {

/**
 * Grows the heap by about @p bytes at once, in pages the kernel may back with huge pages,
 * for a run that is about to build a document of that size and exits once it is written.
 *
 * A large drawing's document is millions of small blocks: grown 4 KiB at a time, the
 * heap took a page fault for each page and the TLB missed all along. The heap then stays
 * at its largest until the process ends. Does nothing for small sizes, under
 * AddressSanitizer (whose allocator this is not) and without glibc.
 */
void grow_heap_in_huge_pages(std::size_t bytes);

} // namespace orvanth::gui
