// Start-up setting of the C library's heap for programs that open and free
// large styles.
#pragma once

// Small freed blocks are merged with their free neighbours at once instead of
// waiting in the heap's quick lists. A style of many primitives frees a few
// small blocks per primitive; kept in the quick lists, they were all walked a
// second time at the next large free to be merged then, when the style no
// longer sat in the processor's caches (about two fifths of the time a style
// of 100,000 primitives took to free). Call once at start, before the first
// document is opened.
void SetHeapForLargeDocuments();
