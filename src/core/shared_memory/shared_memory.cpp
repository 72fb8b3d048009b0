/*
 * Slot access shared by every block type, where a null slot pointer means closed. Reads and writes
 * check the index and use relaxed atomic_ref operations. close() clears the pointer before
 * release(), so native handles are released once.
 */
#include "core/shared_memory/shared_memory.h"

#include <atomic>

namespace corvane {

SharedMemoryException::SharedMemoryException(std::string message)
    : std::runtime_error("SharedMemoryException: " + message), m_message(std::move(message)) {}

SharedMemoryException SharedMemoryException::notCreated(const std::string& name) {
    return SharedMemoryException("\"" + name + "\" oluşturulamadı");
}

SharedMemoryException SharedMemoryException::notMapped(const std::string& name) {
    return SharedMemoryException("\"" + name +
                                 "\" eşlenemedi (başka bir simülasyon sürümü açık olabilir)");
}

std::int32_t SharedMemory::read(int index) const {
    if (m_slots == nullptr || index < 0 || index >= slotCount) return 0;
    // Relaxed order makes each slot access whole, but it gives no ordering between different
    // slots.
    return std::atomic_ref<std::int32_t>(m_slots[index]).load(std::memory_order_relaxed);
}

void SharedMemory::write(int index, std::int64_t value) {
    if (m_slots == nullptr || index < 0 || index >= slotCount) return;
    // Conversion to a narrower signed type keeps the low bits (two's complement, C++20).
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    std::atomic_ref<std::int32_t>(m_slots[index]).store(low, std::memory_order_relaxed);
}

void SharedMemory::clear() {
    for (int i = 0; i < slotCount; ++i) write(i, 0);
}

void SharedMemory::close() {
    if (m_slots == nullptr) return;
    // Clearing this first makes a second close() return early and makes later reads give 0.
    m_slots = nullptr;
    release();
}

void SharedMemory::attach(std::int32_t* slots) { m_slots = slots; }

LocalSharedMemory::LocalSharedMemory() { attach(m_storage); }

LocalSharedMemory::~LocalSharedMemory() { close(); }

}  // namespace corvane
