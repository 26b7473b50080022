#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

// The limit on loads that run at once, shared by every loader of the process: twice the
// number of processors. A waiting loader also wakes when its stop condition becomes true,
// so that cancel and kill reach it while every unit is taken.
class KSPILoaderSemaphore {
public:
    static KSPILoaderSemaphore& Instance();

    explicit KSPILoaderSemaphore(int units);
    KSPILoaderSemaphore(const KSPILoaderSemaphore&) = delete;
    KSPILoaderSemaphore& operator=(const KSPILoaderSemaphore&) = delete;

    // Takes a unit, or gives false as soon as stop() holds. stop() is tested under the
    // semaphore's lock, whenever a unit is released or Notify is called.
    bool Acquire(const std::function<bool()>& stop);
    void Release();
    // Lets every waiter test its stop condition again; call after making one true.
    void Notify();

    int Units() const { return m_units; }
    // How many threads wait for a unit now.
    int Waiting() const;

private:
    const int m_units;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    int m_free;
    int m_waiting = 0;
};

// Holds one unit of the semaphore and gives it back on every path.
class KSPILoaderSemaphoreUnit {
public:
    KSPILoaderSemaphoreUnit(KSPILoaderSemaphore& semaphore, const std::function<bool()>& stop)
        : m_semaphore(semaphore), m_held(semaphore.Acquire(stop)) {}
    ~KSPILoaderSemaphoreUnit() {
        if (m_held)
            m_semaphore.Release();
    }
    KSPILoaderSemaphoreUnit(const KSPILoaderSemaphoreUnit&) = delete;
    KSPILoaderSemaphoreUnit& operator=(const KSPILoaderSemaphoreUnit&) = delete;

    bool Held() const { return m_held; }

private:
    KSPILoaderSemaphore& m_semaphore;
    const bool m_held;
};
