// Start-up setting of the C library's heap for programs that open and free
// large styles.
#pragma once

// Small freed blocks are merged with their free neighbours at once instead of
// waiting in the heap's quick lists. A style of many primitives frees a few
// small blocks per primitive; kept in the quick lists, they were all walked a
// second time at the next large free to be merged then, when the style no
// longer sat in the processor's caches (about two fifths of the time a style
// of 100,000 primitives took to free).
// The threads share four arenas. Left to itself the library gives them up to
// eight a core, and the band workers' renderers, the outline builders and the
// write threads each kept free room in arenas of their own: the start stood
// about 10 MB higher and a large style's first frame 15-20 MB, varying more
// from run to run. Two arenas held that frame no lower and made the first
// frame after an open wait on them (30 % slower); four cost it about 5 %
// (style memory and view draw benches). The library fixes its arena limit
// when a ninth arena is first asked for: call this first thing in main,
// before any thread starts.
void SetHeapForLargeDocuments();
