// Kernel objects. All of them share one lock: state changes and waits on several objects
// are then atomic without any lock ordering, and the player has only a handful of objects.
// A waiting thread sleeps on its own condition variable, registered with every object it
// waits for; a state change wakes only the threads waiting on that object.
#include "platform/Kernel.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/Errors.h"
#include "platform/NamedEventChannel.h"

namespace {

// Tells which struct stands behind a handle; it is checked before a KernelObject is cast down to
// its real type.
enum class Kind { kEvent, kSemaphore, kMutex, kThread, kRemoteEvent };

// Lives on the stack of the thread inside WaitForObjects. One Waiter is registered with all
// objects of that wait, so a change to any of them wakes the thread.
struct Waiter {
    std::condition_variable wake;
};

}  // namespace

// Everything below is read and changed with the kernel lock held.
struct KernelObject {
    explicit KernelObject(Kind k) : kind(k) {}
    virtual ~KernelObject() = default;
    // Says whether a wait by the given thread would succeed now. Only Mutex looks at the thread
    // id; a RemoteEvent keeps this default and is never signalled here.
    virtual bool IsSignalled(DWORD /*thread*/) const { return false; }
    // Consumes the signal for one successful wait. Call it only after IsSignalled answered true
    // under the same lock hold, since Semaphore decrements without testing.
    virtual void Take(DWORD /*thread*/) {}

    const Kind kind;
    // Starts at 1 for the handle the creator returns. The object is deleted once both handles and
    // holds are 0, by whoever brings the second of them down.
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
        // An auto-reset event lets one wait through per SetEvent; a manual-reset event stays set
        // until ResetEvent.
        if (!manualReset) set = false;
    }
    const bool manualReset;
    bool set;
    std::u16string name;  // empty for an unnamed event
    std::unique_ptr<NamedEventChannel> channel;
};

// Another process's named event.
struct RemoteEvent : KernelObject {
    // Holds no state of its own: setting and resetting go to the owner by name through
    // NamedEventChannel, and waiting on it is refused.
    explicit RemoteEvent(std::u16string n) : KernelObject(Kind::kRemoteEvent), name(std::move(n)) {}
    const std::u16string name;
};

// The count stays within 0 to maximum: CreateSemaphoreW checks the start value, ReleaseSemaphore
// the upper end, and Take runs only when the count is above 0.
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
    // Thread ids start at 1, so owner 0 means free. The owner itself passes again, which makes the
    // mutex recursive.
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
    // Take is not overridden, so an ended thread stays signalled for all later waits.
    bool IsSignalled(DWORD) const override { return ended; }
    ThreadProc proc;
    void* param;
    bool started = false;
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    pid_t tid = 0;
    int baseNice = 0;  // the nice value the thread started with: its normal priority
    int priority = THREAD_PRIORITY_NORMAL;
    std::condition_variable startedChanged;
};

class Kernel {
public:
    std::mutex lock;
    std::mutex namedLock;  // taken before lock, for the whole of creating or opening a name
    // A handle is the object's address. Membership here is tested before the pointer is followed,
    // so a closed or made-up handle is refused without touching its memory.
    std::unordered_set<KernelObject*> open;
    // Plain pointers that own nothing; CloseHandle removes the entry when the event's last handle
    // goes.
    std::map<std::u16string, Event*> named;
};

Kernel& TheKernel() {
    static Kernel* kernel = new Kernel;  // never destroyed: threads may outlive main
    return *kernel;
}

// Starts at 1 because 0 means "no id yet" in currentThreadId and "no owner" in Mutex.
std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentThreadId = 0;
thread_local Thread* currentThread = nullptr;  // set in threads made by CreateThread

// The calling thread of a thread not made by CreateThread, for GetCurrentThread.
thread_local Thread foreignThread(nullptr, nullptr);
thread_local bool foreignThreadKnown = false;

// A marker rather than an object: it is not in the open set, and LookupAs turns it into the
// calling thread's record.
KernelObject* const kCurrentThread = reinterpret_cast<KernelObject*>(static_cast<uintptr_t>(-2));

// Call with the kernel lock held. A wake is only a hint: each woken thread runs TryTake again. If
// two threads wait on one auto-reset event, both wake, the first takes it and the other goes back
// to sleep.
void WakeWaiters(KernelObject* object) {
    for (Waiter* waiter : object->waiters) waiter->wake.notify_one();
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
        // getpriority can return -1 as a real nice value, so errno, cleared beforehand, is what
        // tells an error from a result.
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(foreignThread.tid));
        foreignThread.baseNice = errno == 0 ? nice : 0;
        foreignThread.started = true;
    }
    return &foreignThread;
}

template <typename T>
T* LookupAs(HANDLE handle, Kind kind) {
    // The marker is accepted only where a thread is wanted; for other kinds it falls through to
    // Lookup and fails as an invalid handle.
    if (handle == kCurrentThread && kind == Kind::kThread)
        return static_cast<T*>(static_cast<KernelObject*>(CallingThread()));
    KernelObject* object = Lookup(handle);
    if (object && object->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<T*>(object);
}

// Makes the object valid as a handle. It takes the kernel lock, which is not recursive, so the
// caller must not hold it.
HANDLE Publish(KernelObject* object) {
    std::lock_guard<std::mutex> guard(TheKernel().lock);
    TheKernel().open.insert(object);
    return object;
}

bool IsUnused(const KernelObject* object) { return object->handles == 0 && object->holds == 0; }

// Body of threads made by CreateThread: records the host id and nice value, reports the start,
// runs proc without the lock, then publishes the exit code and drops the hold that kept the object
// alive.
void* RunThread(void* argument) {
    Thread* thread = static_cast<Thread*>(argument);
    // Called for its side effect: it gives the thread its id before proc runs.
    GetCurrentThreadId();
    currentThread = thread;
    {
        std::lock_guard<std::mutex> guard(TheKernel().lock);
        thread->tid = gettid();
        errno = 0;
        int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread->tid));
        thread->baseNice = errno == 0 ? nice : 0;
        thread->started = true;
        thread->startedChanged.notify_all();
    }
    DWORD code = thread->proc(thread->param);
    bool unused;
    {
        std::lock_guard<std::mutex> guard(TheKernel().lock);
        thread->exitCode = code;
        // Set in the same lock hold as the exit code, so a thread that sees the end also finds the
        // code.
        thread->ended = true;
        WakeWaiters(thread);
        --thread->holds;
        // Decided under the lock. If it is false, a handle or a wait still keeps the object, and
        // whoever lets go last may delete it at once, so the thread must not touch it after
        // unlocking.
        unused = IsUnused(thread);
    }
    if (unused) delete thread;
    return nullptr;
}

// Tests and takes in one step under the kernel lock; false means nothing was changed.
bool TryTake(const HANDLE* objects, DWORD count, bool all, DWORD me, DWORD* result) {
    if (all) {
        // All objects are tested before the first is taken. With a set auto-reset event and an
        // empty semaphore the wait fails and the event stays set.
        for (DWORD i = 0; i < count; ++i)
            if (!objects[i]->IsSignalled(me)) return false;
        for (DWORD i = 0; i < count; ++i) objects[i]->Take(me);
        *result = WAIT_OBJECT_0;
        return true;
    }
    // The lowest signalled index wins and just that object is taken: if objects 1 and 2 are both
    // signalled, the result is WAIT_OBJECT_0 + 1 and object 2 keeps its signal.
    for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->IsSignalled(me)) {
            objects[i]->Take(me);
            *result = WAIT_OBJECT_0 + i;
            return true;
        }
    }
    return false;
}

// Checks the handles, then alternates between TryTake and sleeping until the wait succeeds or the
// deadline passes. The lock is held from each failed try until the thread sleeps, so a change in
// between cannot be missed.
DWORD WaitForObjects(DWORD count, const HANDLE* objects, bool all, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !objects) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    using Clock = std::chrono::steady_clock;
    // Fixed once, so wakes that lead to nothing do not lengthen the wait. INFINITE does not use
    // it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    const DWORD me = GetCurrentThreadId();
    Kernel& kernel = TheKernel();
    std::unique_lock<std::mutex> lock(kernel.lock);
    for (DWORD i = 0; i < count; ++i) {
        if (!Lookup(objects[i])) return WAIT_FAILED;
        if (objects[i]->kind == Kind::kRemoteEvent) {
            SetLastError(ERROR_INVALID_HANDLE);  // only its owner can wait for it
            return WAIT_FAILED;
        }
        // A repeated object would pass the test once but be taken twice: a semaphore with count 1
        // listed twice would end at -1.
        if (all && std::find(objects, objects + i, objects[i]) != objects + i) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
    }
    Waiter waiter;
    bool registered = false;
    DWORD result;
    for (;;) {
        if (TryTake(objects, count, all, me, &result)) break;
        // Comes after TryTake, so a timeout of 0 still polls once and an object signalled right at
        // the deadline counts as success.
        if (milliseconds == 0 || (milliseconds != INFINITE && Clock::now() >= deadline)) {
            result = WAIT_TIMEOUT;
            break;
        }
        // Done once, before the first sleep; a wait that succeeds at once never touches the lists.
        // The hold keeps an object alive if another thread closes its last handle while this one
        // sleeps with the lock released.
        if (!registered) {
            for (DWORD i = 0; i < count; ++i) {
                objects[i]->waiters.push_back(&waiter);
                ++objects[i]->holds;
            }
            registered = true;
        }
        if (milliseconds == INFINITE)
            waiter.wake.wait(lock);
        else
            waiter.wake.wait_until(lock, deadline);
    }
    std::vector<KernelObject*> unused;
    if (registered) {
        for (DWORD i = 0; i < count; ++i) {
            std::vector<Waiter*>& list = objects[i]->waiters;
            // An object may be listed twice when waiting for any one. The first pass then removes
            // both entries and the second finds none, while holds goes down twice, matching the
            // two increments.
            list.erase(std::remove(list.begin(), list.end(), &waiter), list.end());
            // Collects objects whose last handle was closed during the wait; deleting them falls
            // to this thread.
            if (--objects[i]->holds == 0 && IsUnused(objects[i])) unused.push_back(objects[i]);
        }
    }
    // Deletion happens without the lock because an Event's destructor stops its listener, whose
    // callback takes this same lock.
    lock.unlock();
    for (KernelObject* object : unused) delete object;
    return result;
}

// Sets or resets an event of this process or, through its owner, of another.
BOOL ChangeEvent(HANDLE handle, bool set) {
    std::u16string remoteName;
    {
        std::lock_guard<std::mutex> guard(TheKernel().lock);
        KernelObject* object = Lookup(handle);
        if (!object) return FALSE;
        if (object->kind == Kind::kEvent) {
            Event* event = static_cast<Event*>(object);
            event->set = set;
            if (set) WakeWaiters(event);
            return TRUE;
        }
        if (object->kind != Kind::kRemoteEvent) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // The name is copied so that the message goes out after the lock is released; the handle
        // may be closed by then.
        remoteName = static_cast<RemoteEvent*>(object)->name;
    }
    if (!NamedEventChannel::Send(remoteName, set ? NamedEventChannel::kSet
                                                 : NamedEventChannel::kReset)) {
        SetLastError(ERROR_INVALID_HANDLE);  // the owner has gone
        return FALSE;
    }
    return TRUE;
}

// A further handle to a named event of this process, or null. Kernel lock held.
HANDLE ReopenLocalEvent(const std::u16string& name) {
    auto found = TheKernel().named.find(name);
    if (found == TheKernel().named.end()) return nullptr;
    // Both callers get the same pointer as their handle, so each successful open needs its own
    // CloseHandle.
    ++found->second->handles;
    return found->second;
}

// Ends in one of three ways: another handle to this process's event, a RemoteEvent when another
// process owns the name, or a new event. namedLock spans the whole sequence, so two threads cannot
// both find the name absent and create it.
HANDLE CreateNamedEvent(bool manualReset, bool initialState, const std::u16string& name) {
    Kernel& kernel = TheKernel();
    std::lock_guard<std::mutex> nameGuard(kernel.namedLock);
    {
        std::lock_guard<std::mutex> guard(kernel.lock);
        if (HANDLE existing = ReopenLocalEvent(name)) {
            // The existing event keeps its reset mode and state; the arguments of this call are
            // not applied.
            SetLastError(ERROR_ALREADY_EXISTS);
            return existing;
        }
    }
    auto event = std::make_unique<Event>(manualReset, initialState);
    event->name = name;
    Event* target = event.get();
    // Runs on a request from another process and takes the kernel lock, which is why Bind is
    // called without it. The plain pointer stays valid because the event's destructor resets the
    // channel first.
    auto onRequest = [target](NamedEventChannel::Request request) {
        std::lock_guard<std::mutex> guard(TheKernel().lock);
        target->set = request == NamedEventChannel::kSet;
        if (target->set) WakeWaiters(target);
    };
    switch (NamedEventChannel::Bind(name, onRequest, &event->channel)) {
        case NamedEventChannel::BindResult::kTaken:
            SetLastError(ERROR_ALREADY_EXISTS);
            // The caller can set or reset the other process's event through this handle but not
            // wait for it.
            return Publish(new RemoteEvent(name));
        case NamedEventChannel::BindResult::kOwned:
        case NamedEventChannel::BindResult::kFailed:
            // Without a channel the name still works inside this process.
            break;
    }
    std::lock_guard<std::mutex> guard(kernel.lock);
    kernel.named[name] = target;
    kernel.open.insert(target);
    event.release();
    // Clears the last error, so a caller can tell a new event from ERROR_ALREADY_EXISTS.
    SetLastError(ERROR_SUCCESS);
    return target;
}

}  // namespace

DWORD GetCurrentThreadId() {
    // Ids are given out on first use, so threads not made by CreateThread get one as well.
    if (currentThreadId == 0) currentThreadId = nextThreadId.fetch_add(1);
    return currentThreadId;
}

HANDLE GetCurrentThread() { return kCurrentThread; }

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
    // Nobody joins the host thread; its end is seen through the ended flag and the waiters.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t id;
    int err = pthread_create(&id, &attributes, RunThread, thread);
    pthread_attr_destroy(&attributes);
    std::unique_lock<std::mutex> lock(TheKernel().lock);
    // No thread ran, so the hold set above would never be released. The object is withdrawn and
    // deleted directly, whatever its counts say.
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
    std::lock_guard<std::mutex> guard(TheKernel().lock);
    Thread* thread = LookupAs<Thread>(handle, Kind::kThread);
    if (!thread) return FALSE;
    // The host may give the id of an ended thread to a new one, so it is not used any more.
    if (thread->ended) return TRUE;
    priority = std::clamp(priority, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST);
    // One priority level is one nice step. Raising needs a privilege (or RLIMIT_NICE) that
    // the host may not grant; then the priority simply stays as it was.
    id_t tid = static_cast<id_t>(thread->tid);
    // With baseNice 0, priority -1 asks for nice 1.
    setpriority(PRIO_PROCESS, tid, thread->baseNice - priority);
    errno = 0;
    // The stored priority comes from what the host really applied. Reading back nice 1 with
    // baseNice 0 gives -1; a refused raise to 1 leaves nice 0 and so priority 0.
    int nice = getpriority(PRIO_PROCESS, tid);
    if (errno == 0)
        thread->priority =
            std::clamp(thread->baseNice - nice, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST);
    return TRUE;
}

int GetThreadPriority(HANDLE handle) {
    std::lock_guard<std::mutex> guard(TheKernel().lock);
    Thread* thread = LookupAs<Thread>(handle, Kind::kThread);
    // A bad handle also answers normal priority; the last error tells the difference.
    return thread ? thread->priority : THREAD_PRIORITY_NORMAL;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* code) {
    std::lock_guard<std::mutex> guard(TheKernel().lock);
    Thread* thread = LookupAs<Thread>(handle, Kind::kThread);
    if (!thread) return FALSE;
    // Filled in even while the thread runs, as STILL_ACTIVE; the return value says whether the
    // code is final.
    if (code) *code = thread->exitCode;
    return thread->ended ? TRUE : FALSE;
}

HANDLE CreateEventW(BOOL manualReset, BOOL initialState, const char16_t* name) {
    // An empty name counts as none and gives an event that cannot be opened by name.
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
    std::lock_guard<std::mutex> nameGuard(kernel.namedLock);
    {
        std::lock_guard<std::mutex> guard(kernel.lock);
        // Local names are tried first, so inside the owning process the result is the real event,
        // which can be waited for.
        if (HANDLE existing = ReopenLocalEvent(name)) return existing;
    }
    if (!NamedEventChannel::Exists(name)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return Publish(new RemoteEvent(name));
}

BOOL SetEvent(HANDLE event) { return ChangeEvent(event, true); }

BOOL ResetEvent(HANDLE event) { return ChangeEvent(event, false); }

HANDLE CreateSemaphoreW(LONG initialCount, LONG maximumCount) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Publish(new Semaphore(initialCount, maximumCount));
}

BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LONG* previousCount) {
    std::lock_guard<std::mutex> guard(TheKernel().lock);
    Semaphore* semaphore = LookupAs<Semaphore>(handle, Kind::kSemaphore);
    if (!semaphore) return FALSE;
    if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Written as a subtraction because count + releaseCount could overflow. With maximum 5 and
    // count 3, releasing 2 fits; releasing 3 is refused and adds nothing.
    if (releaseCount > semaphore->maximum - semaphore->count) {
        SetLastError(ERROR_TOO_MANY_POSTS);
        return FALSE;
    }
    if (previousCount) *previousCount = semaphore->count;
    semaphore->count += releaseCount;
    WakeWaiters(semaphore);
    return TRUE;
}

HANDLE CreateMutexW(BOOL initialOwner) {
    Mutex* mutex = new Mutex;
    // No lock is needed, as no other thread can know the mutex before Publish.
    if (initialOwner) mutex->Take(GetCurrentThreadId());
    return Publish(mutex);
}

BOOL ReleaseMutex(HANDLE handle) {
    std::lock_guard<std::mutex> guard(TheKernel().lock);
    Mutex* mutex = LookupAs<Mutex>(handle, Kind::kMutex);
    if (!mutex) return FALSE;
    if (mutex->owner != GetCurrentThreadId()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    // A mutex taken twice by its owner needs two releases before it is free and waiters are woken.
    if (--mutex->recursion == 0) {
        mutex->owner = 0;
        WakeWaiters(mutex);
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    return WaitForObjects(1, &object, false, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll,
                             DWORD milliseconds) {
    return WaitForObjects(count, objects, waitAll != FALSE, milliseconds);
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == kCurrentThread) return TRUE;
    Kernel& kernel = TheKernel();
    std::unique_lock<std::mutex> lock(kernel.lock);
    KernelObject* object = Lookup(handle);
    if (!object) return FALSE;
    if (--object->handles > 0) return TRUE;
    // From here the handle is invalid for new calls, even if waits in progress still hold the
    // object.
    kernel.open.erase(object);
    if (object->kind == Kind::kEvent) {
        Event* event = static_cast<Event*>(object);
        // Frees the name within this process, so the next CreateEventW with it does not find this
        // event.
        if (!event->name.empty()) kernel.named.erase(event->name);
    }
    // When holds remain, the last wait or the ending thread deletes the object instead.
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
        // pause returns after a signal handler has run, hence the loop.
        for (;;) pause();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the count wraps after about 49.7 days. Unsigned subtraction of two
    // readings still gives the right interval across one wrap.
    return static_cast<DWORD>(ms);
}
