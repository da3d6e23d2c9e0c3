// A library the leak-check test loads at run time: one pointer of thread-local storage, which the
// loader gives each thread as a block of its own, from malloc, the first time the thread uses it.
thread_local void* slot = nullptr;

extern "C" void** ThreadSlot() { return &slot; }
