// Work on several threads that are kept between batches: for batches that are
// over in a millisecond or two (a save to memory, an undo entry), where
// starting and joining threads each time (ParallelEach.h) costs as much as
// the work. The threads are started on the first batch that wants them and
// then wait, using no CPU, until the next one or the end of the process.
#pragma once

#include <cstddef>
#include <functional>

// The contract of ParallelEachInOrder (ParallelEach.h): work(i) for every i
// below count on up to `threads` threads, consume(i) on the calling thread in
// index order as soon as work(i) is done, no work more than `window` indices
// ahead of the next to consume; 0 or 1 threads run work(i), consume(i) one
// index after another. The calling thread also does work while the next index
// to consume is not done and one within the window is left: indices are taken
// in order, so what it waits for is under way. One batch holds the kept
// threads at a time: a batch begun on another thread meanwhile runs on its
// own thread alone. After a throw (in work or consume) no further index
// starts nor is consumed, and the first exception is rethrown on the calling
// thread once every helper has stopped.
void KeptEachInOrder(std::size_t count, int threads, std::size_t window, const std::function<void(std::size_t)>& work,
                     const std::function<void(std::size_t)>& consume);
