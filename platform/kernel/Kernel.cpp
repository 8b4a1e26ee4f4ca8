// Kernel objects. All of them share one lock: state changes and waits on several objects
// are then atomic without any lock ordering, and the player has only a handful of objects.
// A wait that cannot be satisfied at once registers the thread's waiter with every object
// it waits for. The thread that signals an object completes the waits it now satisfies,
// oldest first, while it holds the lock: it takes the object for the waiter, records the
// result and wakes that thread alone, after releasing the lock. A woken thread therefore
// never finds the object gone again and never has to queue for the lock it just left.
#include "platform/kernel/Kernel.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/kernel/Futex.h"
#include "platform/kernel/NamedEventChannel.h"
#include "platform/system/Errors.h"

namespace {

enum class Kind { kEvent, kSemaphore, kMutex, kThread, kRemoteEvent };

// A wait spins a while before it sleeps: when the other thread is running, a hand-off
// comes within microseconds, far sooner than a sleep and a wake-up would take. Each thread
// learns how long: waits that end while spinning let it spin longer, waits that have to
// sleep anyway shorten the spin, so that a thread waiting for slow work hardly spins.
// One round is a pause instruction, some ten nanoseconds.
constexpr int kMinSpinRounds = 16;
constexpr int kMaxSpinRounds = 1024;
constexpr std::chrono::microseconds kShortSleep{30};

// A thread's part in a wait. One per thread, reused by all its waits and never freed: the
// thread that completed a wait may still wake the waiter just after that wait returned,
// which then only costs the waiter one more look at its state.
struct Waiter {
    // The futex word. kWaiting and kSleeping only while registered; kDone is set, with the
    // kernel lock held, by the thread that completed the wait.
    enum : uint32_t { kIdle, kWaiting, kSleeping, kDone };
    std::atomic<uint32_t> state{kIdle};
    // The wait, valid while registered (kernel lock held).
    const HANDLE* objects = nullptr;
    DWORD count = 0;
    bool all = false;
    DWORD thread = 0;
    DWORD result = WAIT_TIMEOUT;
    Waiter* nextFree = nullptr;
    // How long the thread spins before it sleeps, learnt from its waits (its own).
    int spinRounds = kMaxSpinRounds;
};

}  // namespace

// Everything below is read and changed with the kernel lock held.
struct KernelObject {
    explicit KernelObject(Kind k) : kind(k) {}
    virtual ~KernelObject() = default;
    virtual bool IsSignalled(DWORD /*thread*/) const { return false; }
    virtual void Take(DWORD /*thread*/) {}

    const Kind kind;
    int handles = 1;  // open handles
    int holds = 0;    // waits in progress and a running thread, which keep the object alive
    std::vector<Waiter*> waiters;
};

namespace {

struct Event : KernelObject {
    Event(bool manual, bool initial) : KernelObject(Kind::kEvent), manualReset(manual), set(initial) {}
    ~Event() override { channel.reset(); }  // stops the listener before the event goes
    bool IsSignalled(DWORD) const override { return set; }
    void Take(DWORD) override {
        if (!manualReset) set = false;
    }
    const bool manualReset;
    bool set;
    std::u16string name;  // empty for an unnamed event
    std::unique_ptr<NamedEventChannel> channel;
};

// Another process's named event.
struct RemoteEvent : KernelObject {
    explicit RemoteEvent(std::u16string n) : KernelObject(Kind::kRemoteEvent), name(std::move(n)) {}
    const std::u16string name;
};

struct Semaphore : KernelObject {
    Semaphore(LONG initial, LONG maximum)
        : KernelObject(Kind::kSemaphore), count(initial), maximum(maximum) {}
    bool IsSignalled(DWORD) const override { return count > 0; }
    void Take(DWORD) override { --count; }
    LONG count;
    const LONG maximum;
};

struct Mutex : KernelObject {
    Mutex() : KernelObject(Kind::kMutex) {}
    bool IsSignalled(DWORD thread) const override { return owner == 0 || owner == thread; }
    void Take(DWORD thread) override {
        owner = thread;
        ++recursion;
    }
    DWORD owner = 0;
    int recursion = 0;
};

struct Thread : KernelObject {
    Thread(ThreadProc p, void* a) : KernelObject(Kind::kThread), proc(p), param(a) {}
    bool IsSignalled(DWORD) const override { return ended; }
    ThreadProc proc;
    void* param;
    bool started = false;
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    pid_t tid = 0;
    int baseNice = 0;  // the nice value the thread started with: its normal priority
    int priority = THREAD_PRIORITY_NORMAL;
    std::condition_variable_any startedChanged;
};

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// The kernel lock is held for a few hundred nanoseconds at a time; a thread that finds it
// taken spins that long rather than going to sleep and having to be woken again.
class KernelLock {
public:
    void lock() {
        for (int i = 0; i < kSpinRounds; ++i) {
            if (mutex_.try_lock()) return;
            CpuRelax();
        }
        mutex_.lock();
    }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

private:
    static constexpr int kSpinRounds = 200;
    std::mutex mutex_;
};

class Kernel {
public:
    KernelLock lock;
    std::mutex namedLock;  // taken before lock, for the whole of creating or opening a name
    std::unordered_set<KernelObject*> open;
    std::map<std::u16string, Event*> named;
    Waiter* freeWaiters = nullptr;  // of threads that have ended
};

Kernel& TheKernel() {
    static Kernel* kernel = new Kernel;  // never destroyed: threads may outlive main
    return *kernel;
}

std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentThreadId = 0;
thread_local Thread* currentThread = nullptr;  // set in threads made by CreateThread

// The calling thread of a thread not made by CreateThread, for GetCurrentThread.
thread_local Thread foreignThread(nullptr, nullptr);
thread_local bool foreignThreadKnown = false;

KernelObject* const kCurrentThread = reinterpret_cast<KernelObject*>(static_cast<uintptr_t>(-2));

// The calling thread's waiter, handed on to a later thread when this one ends.
struct WaiterSlot {
    Waiter* waiter = nullptr;
    ~WaiterSlot();
};
thread_local WaiterSlot waiterSlot;

// Kernel lock held.
Waiter* CallingWaiter() {
    if (!waiterSlot.waiter) {
        Kernel& kernel = TheKernel();
        if (kernel.freeWaiters) {
            waiterSlot.waiter = kernel.freeWaiters;
            kernel.freeWaiters = kernel.freeWaiters->nextFree;
        } else {
            waiterSlot.waiter = new Waiter;
        }
    }
    return waiterSlot.waiter;
}

WaiterSlot::~WaiterSlot() {
    if (!waiter) return;
    std::lock_guard guard(TheKernel().lock);
    waiter->nextFree = TheKernel().freeWaiters;
    TheKernel().freeWaiters = waiter;
}

// What a change of state leaves to do once the kernel lock is released: waiters to wake
// and objects that nothing holds any more.
class Aftermath {
public:
    Aftermath() = default;
    Aftermath(const Aftermath&) = delete;
    Aftermath& operator=(const Aftermath&) = delete;
    ~Aftermath() { Finish(); }

    void Wake(Waiter* waiter) {
        if (count_ < kInline)
            inline_[count_++] = waiter;
        else
            more_.push_back(waiter);
    }
    void Delete(KernelObject* object) { unused_.push_back(object); }
    // Kernel lock released.
    void Finish() {
        for (unsigned i = 0; i < count_; ++i) futex::Wake(&inline_[i]->state, 1);
        for (Waiter* waiter : more_) futex::Wake(&waiter->state, 1);
        for (KernelObject* object : unused_) delete object;
        count_ = 0;
        more_.clear();
        unused_.clear();
    }

private:
    static constexpr unsigned kInline = 8;
    Waiter* inline_[kInline];
    unsigned count_ = 0;
    std::vector<Waiter*> more_;
    std::vector<KernelObject*> unused_;
};

bool IsUnused(const KernelObject* object) {
    return object->handles == 0 && object->holds == 0;
}

// Kernel lock held.
void Register(Waiter* waiter) {
    for (DWORD i = 0; i < waiter->count; ++i) {
        waiter->objects[i]->waiters.push_back(waiter);
        ++waiter->objects[i]->holds;
    }
}

// Kernel lock held.
void Unregister(Waiter* waiter, Aftermath& after) {
    for (DWORD i = 0; i < waiter->count; ++i) {
        KernelObject* object = waiter->objects[i];
        std::vector<Waiter*>& list = object->waiters;
        list.erase(std::remove(list.begin(), list.end(), waiter), list.end());
        if (--object->holds == 0 && IsUnused(object)) after.Delete(object);
    }
}

bool TryTake(const HANDLE* objects, DWORD count, bool all, DWORD me, DWORD* result);

// The object may have become signalled: completes, oldest first, every wait on it that can
// now be satisfied. Kernel lock held.
void CompleteWaits(KernelObject* object, Aftermath& after) {
    std::vector<Waiter*>& list = object->waiters;
    for (size_t i = 0; i < list.size();) {
        Waiter* waiter = list[i];
        DWORD result;
        if (!TryTake(waiter->objects, waiter->count, waiter->all, waiter->thread, &result)) {
            ++i;
            continue;
        }
        waiter->result = result;
        Unregister(waiter, after);  // takes it out of list too: i is the next one now
        if (waiter->state.exchange(Waiter::kDone, std::memory_order_acq_rel) == Waiter::kSleeping)
            after.Wake(waiter);
    }
}

// The object behind an open handle, or null (last error set). Kernel lock held.
KernelObject* Lookup(HANDLE handle) {
    if (!handle || !TheKernel().open.count(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return handle;
}

// The calling thread's record. Kernel lock held.
Thread* CallingThread() {
    if (currentThread) return currentThread;
    if (!foreignThreadKnown) {
        foreignThreadKnown = true;
        foreignThread.tid = gettid();
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(foreignThread.tid));
        foreignThread.baseNice = errno == 0 ? nice : 0;
        foreignThread.started = true;
    }
    return &foreignThread;
}

template <typename T>
T* LookupAs(HANDLE handle, Kind kind) {
    if (handle == kCurrentThread && kind == Kind::kThread)
        return static_cast<T*>(static_cast<KernelObject*>(CallingThread()));
    KernelObject* object = Lookup(handle);
    if (object && object->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<T*>(object);
}

HANDLE Publish(KernelObject* object) {
    std::lock_guard guard(TheKernel().lock);
    TheKernel().open.insert(object);
    return object;
}

void* RunThread(void* argument) {
    Thread* thread = static_cast<Thread*>(argument);
    GetCurrentThreadId();
    currentThread = thread;
    {
        std::lock_guard guard(TheKernel().lock);
        thread->tid = gettid();
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread->tid));
        thread->baseNice = errno == 0 ? nice : 0;
        thread->started = true;
        thread->startedChanged.notify_all();
    }
    DWORD code = thread->proc(thread->param);
    Aftermath after;
    {
        std::lock_guard guard(TheKernel().lock);
        thread->exitCode = code;
        thread->ended = true;
        CompleteWaits(thread, after);
        if (--thread->holds == 0 && IsUnused(thread)) after.Delete(thread);
    }
    after.Finish();
    return nullptr;
}

bool TryTake(const HANDLE* objects, DWORD count, bool all, DWORD me, DWORD* result) {
    if (all) {
        for (DWORD i = 0; i < count; ++i)
            if (!objects[i]->IsSignalled(me)) return false;
        for (DWORD i = 0; i < count; ++i) objects[i]->Take(me);
        *result = WAIT_OBJECT_0;
        return true;
    }
    for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->IsSignalled(me)) {
            objects[i]->Take(me);
            *result = WAIT_OBJECT_0 + i;
            return true;
        }
    }
    return false;
}

DWORD WaitForObjects(DWORD count, const HANDLE* objects, bool all, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !objects) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    const DWORD me = GetCurrentThreadId();
    Kernel& kernel = TheKernel();
    Waiter* waiter;
    {
        std::lock_guard guard(kernel.lock);
        for (DWORD i = 0; i < count; ++i) {
            if (!Lookup(objects[i])) return WAIT_FAILED;
            if (objects[i]->kind == Kind::kRemoteEvent) {
                SetLastError(ERROR_INVALID_HANDLE);  // only its owner can wait for it
                return WAIT_FAILED;
            }
            if (all && std::find(objects, objects + i, objects[i]) != objects + i) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return WAIT_FAILED;
            }
        }
        DWORD result;
        if (TryTake(objects, count, all, me, &result)) return result;
        if (milliseconds == 0) return WAIT_TIMEOUT;
        waiter = CallingWaiter();
        waiter->objects = objects;
        waiter->count = count;
        waiter->all = all;
        waiter->thread = me;
        waiter->result = WAIT_TIMEOUT;
        waiter->state.store(Waiter::kWaiting, std::memory_order_relaxed);
        Register(waiter);
    }
    std::atomic<uint32_t>& state = waiter->state;
    int spun = 0;
    while (spun < waiter->spinRounds && state.load(std::memory_order_acquire) == Waiter::kWaiting) {
        CpuRelax();
        ++spun;
    }
    uint32_t expected = Waiter::kWaiting;
    const bool sleeps = state.compare_exchange_strong(expected, Waiter::kSleeping, std::memory_order_acq_rel);
    const int rounds = waiter->spinRounds;
    if (!sleeps) waiter->spinRounds = std::min(kMaxSpinRounds, std::max(rounds, spun * 2));
    if (sleeps) {
        const Clock::time_point slept = Clock::now();
        while (state.load(std::memory_order_acquire) == Waiter::kSleeping) {
            if (milliseconds != INFINITE && Clock::now() >= deadline) break;
            futex::WaitUntil(&state, Waiter::kSleeping, milliseconds == INFINITE ? nullptr : &deadline);
        }
        // A hand-off that came soon after the thread fell asleep would have been caught
        // by spinning longer; one that took long shortens the next spin.
        waiter->spinRounds = Clock::now() - slept < kShortSleep
                                 ? kMaxSpinRounds
                                 : std::max(kMinSpinRounds, rounds - rounds / 8);
    }
    // Timed out, unless the wait completes right now: only the lock can tell.
    if (state.load(std::memory_order_acquire) != Waiter::kDone) {
        Aftermath after;  // finishes after the lock is released: deleting an event may wait
                          // for its listener, which takes the lock
        std::lock_guard guard(kernel.lock);
        if (state.load(std::memory_order_relaxed) != Waiter::kDone) Unregister(waiter, after);
    }
    // The completing thread wrote the result before it marked the wait done.
    const DWORD result = waiter->result;
    state.store(Waiter::kIdle, std::memory_order_relaxed);
    return result;
}

// Sets or resets an event of this process or, through its owner, of another.
BOOL ChangeEvent(HANDLE handle, bool set) {
    std::u16string remoteName;
    {
        Aftermath after;
        std::lock_guard guard(TheKernel().lock);
        KernelObject* object = Lookup(handle);
        if (!object) return FALSE;
        if (object->kind == Kind::kEvent) {
            Event* event = static_cast<Event*>(object);
            event->set = set;
            if (set) CompleteWaits(event, after);
            return TRUE;
        }
        if (object->kind != Kind::kRemoteEvent) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        remoteName = static_cast<RemoteEvent*>(object)->name;
    }
    if (!NamedEventChannel::Send(remoteName, set ? NamedEventChannel::kSet : NamedEventChannel::kReset)) {
        SetLastError(ERROR_INVALID_HANDLE);  // the owner has gone
        return FALSE;
    }
    return TRUE;
}

// A further handle to a named event of this process, or null. Kernel lock held.
HANDLE ReopenLocalEvent(const std::u16string& name) {
    auto found = TheKernel().named.find(name);
    if (found == TheKernel().named.end()) return nullptr;
    ++found->second->handles;
    return found->second;
}

HANDLE CreateNamedEvent(bool manualReset, bool initialState, const std::u16string& name) {
    Kernel& kernel = TheKernel();
    std::lock_guard nameGuard(kernel.namedLock);
    {
        std::lock_guard guard(kernel.lock);
        if (HANDLE existing = ReopenLocalEvent(name)) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return existing;
        }
    }
    auto event = std::make_unique<Event>(manualReset, initialState);
    event->name = name;
    Event* target = event.get();
    auto onRequest = [target](NamedEventChannel::Request request) {
        Aftermath after;
        std::lock_guard guard(TheKernel().lock);
        target->set = request == NamedEventChannel::kSet;
        if (target->set) CompleteWaits(target, after);
    };
    switch (NamedEventChannel::Bind(name, onRequest, &event->channel)) {
        case NamedEventChannel::BindResult::kTaken:
            SetLastError(ERROR_ALREADY_EXISTS);
            return Publish(new RemoteEvent(name));
        case NamedEventChannel::BindResult::kOwned:
        case NamedEventChannel::BindResult::kFailed:
            // Without a channel the name still works inside this process.
            break;
    }
    std::lock_guard guard(kernel.lock);
    kernel.named[name] = target;
    kernel.open.insert(target);
    static_cast<void>(event.release());  // the kernel's tables own it now
    SetLastError(ERROR_SUCCESS);
    return target;
}

}  // namespace

DWORD GetCurrentThreadId() {
    if (currentThreadId == 0) currentThreadId = nextThreadId.fetch_add(1);
    return currentThreadId;
}

HANDLE GetCurrentThread() {
    return kCurrentThread;
}

HANDLE CreateThread(ThreadProc proc, void* param) {
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Thread* thread = new Thread(proc, param);
    thread->holds = 1;  // released by the thread when it ends
    Publish(thread);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t id;
    int err = pthread_create(&id, &attributes, RunThread, thread);
    pthread_attr_destroy(&attributes);
    std::unique_lock lock(TheKernel().lock);
    if (err != 0) {
        TheKernel().open.erase(thread);
        lock.unlock();
        delete thread;
        SetLastError(ErrorFromErrno(err));
        return nullptr;
    }
    // The thread's host id is needed before anyone can change its priority.
    thread->startedChanged.wait(lock, [thread] { return thread->started; });
    return thread;
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
    std::lock_guard guard(TheKernel().lock);
    Thread* thread = LookupAs<Thread>(handle, Kind::kThread);
    if (!thread) return FALSE;
    if (thread->ended) return TRUE;
    priority = std::clamp(priority, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST);
    // One priority level is one nice step. Raising needs a privilege (or RLIMIT_NICE) that
    // the host may not grant; then the priority simply stays as it was.
    id_t tid = static_cast<id_t>(thread->tid);
    setpriority(PRIO_PROCESS, tid, thread->baseNice - priority);
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, tid);
    if (errno == 0)
        thread->priority =
            std::clamp(thread->baseNice - nice, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST);
    return TRUE;
}

int GetThreadPriority(HANDLE handle) {
    std::lock_guard guard(TheKernel().lock);
    Thread* thread = LookupAs<Thread>(handle, Kind::kThread);
    return thread ? thread->priority : THREAD_PRIORITY_NORMAL;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* code) {
    std::lock_guard guard(TheKernel().lock);
    Thread* thread = LookupAs<Thread>(handle, Kind::kThread);
    if (!thread) return FALSE;
    if (code) *code = thread->exitCode;
    return thread->ended ? TRUE : FALSE;
}

HANDLE CreateEventW(BOOL manualReset, BOOL initialState, const char16_t* name) {
    if (name && *name) return CreateNamedEvent(manualReset != FALSE, initialState != FALSE, name);
    SetLastError(ERROR_SUCCESS);
    return Publish(new Event(manualReset != FALSE, initialState != FALSE));
}

HANDLE OpenEventW(const char16_t* name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Kernel& kernel = TheKernel();
    std::lock_guard nameGuard(kernel.namedLock);
    {
        std::lock_guard guard(kernel.lock);
        if (HANDLE existing = ReopenLocalEvent(name)) return existing;
    }
    if (!NamedEventChannel::Exists(name)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return Publish(new RemoteEvent(name));
}

BOOL SetEvent(HANDLE event) {
    return ChangeEvent(event, true);
}

BOOL ResetEvent(HANDLE event) {
    return ChangeEvent(event, false);
}

HANDLE CreateSemaphoreW(LONG initialCount, LONG maximumCount) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Publish(new Semaphore(initialCount, maximumCount));
}

BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LONG* previousCount) {
    Aftermath after;
    std::lock_guard guard(TheKernel().lock);
    Semaphore* semaphore = LookupAs<Semaphore>(handle, Kind::kSemaphore);
    if (!semaphore) return FALSE;
    if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (releaseCount > semaphore->maximum - semaphore->count) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    if (previousCount) *previousCount = semaphore->count;
    semaphore->count += releaseCount;
    CompleteWaits(semaphore, after);
    return TRUE;
}

HANDLE CreateMutexW(BOOL initialOwner) {
    Mutex* mutex = new Mutex;
    if (initialOwner) mutex->Take(GetCurrentThreadId());
    return Publish(mutex);
}

BOOL ReleaseMutex(HANDLE handle) {
    Aftermath after;
    std::lock_guard guard(TheKernel().lock);
    Mutex* mutex = LookupAs<Mutex>(handle, Kind::kMutex);
    if (!mutex) return FALSE;
    if (mutex->owner != GetCurrentThreadId()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    if (--mutex->recursion == 0) {
        mutex->owner = 0;
        CompleteWaits(mutex, after);
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    return WaitForObjects(1, &object, false, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds) {
    return WaitForObjects(count, objects, waitAll != FALSE, milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == kCurrentThread) return TRUE;
    Kernel& kernel = TheKernel();
    std::unique_lock lock(kernel.lock);
    KernelObject* object = Lookup(handle);
    if (!object) return FALSE;
    if (--object->handles > 0) return TRUE;
    kernel.open.erase(object);
    if (object->kind == Kind::kEvent) {
        Event* event = static_cast<Event*>(object);
        if (!event->name.empty()) kernel.named.erase(event->name);
    }
    bool unused = IsUnused(object);
    lock.unlock();
    if (unused) delete object;
    return TRUE;
}

LONG InterlockedIncrement(LONG volatile* value) {
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedDecrement(LONG volatile* value) {
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;) pause();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(ms);
}
