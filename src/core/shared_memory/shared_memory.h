#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace corvane {

// The failure of opening a block. The message is shown bare to the user (wrapped in a
// localized sentence); what() gives the text form with the type's name in front.
class SharedMemoryException : public std::runtime_error {
public:
    explicit SharedMemoryException(std::string message);
    // The system refused to open or create the named object.
    static SharedMemoryException notCreated(const std::string& name);
    // The object exists but cannot be mapped as a whole block, typically because another
    // program created it smaller.
    static SharedMemoryException notMapped(const std::string& name);
    const std::string& message() const { return m_message; }

private:
    std::string m_message;
};

// One simulation's block: 256 signed 32-bit slots in 1024 shared bytes, no header.
// The learner's process reads and writes the same bytes at any time, without locks, so
// every slot access is one aligned 32-bit load or store that the compiler may not cache,
// merge or split. Concrete blocks only map and unmap; slot access lives here once.
class SharedMemory {
public:
    static constexpr int slotCount = 256;
    static constexpr std::size_t byteSize = 1024;

    virtual ~SharedMemory() = default;
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // 0 when closed or when the index lies outside 0..255.
    std::int32_t read(int index) const;
    // Stores the low 32 bits (two's complement); ignored when closed or out of range.
    void write(int index, std::int64_t value);
    // All slots 0; ignored when closed.
    void clear();
    // Releases the native handles exactly once; later calls do nothing.
    void close();
    bool isClosed() const { return m_slots == nullptr; }

protected:
    SharedMemory() = default;
    // Called once by a concrete block after mapping; slots must be 4-byte aligned.
    void attach(std::int32_t* slots);
    // Unmaps and closes; called exactly once, by close() or the concrete destructor.
    virtual void release() = 0;

private:
    std::int32_t* m_slots = nullptr;
};

// A block in this process's own memory: for tests and benchmarks, where no other process
// takes part.
class LocalSharedMemory final : public SharedMemory {
public:
    LocalSharedMemory();
    ~LocalSharedMemory() override;

protected:
    void release() override {}

private:
    alignas(8) std::int32_t m_storage[slotCount] = {};
};

}  // namespace corvane
