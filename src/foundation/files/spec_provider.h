// The one provider of path references: a pool of FileSpecs handed out and taken back, and the list of the
// machine's connected network drives that the references' network-root option works through.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/files/file_spec.h"
#include "foundation/files/network_drives.h"
#include "platform/os/error.h"

namespace qs {

// Gives a reference back to the provider it came from.
struct SpecRelease {
    void operator()(FileRef* reference) const;
};
using OwnedSpec = std::unique_ptr<FileSpec, SpecRelease>;

class FileSpecProvider {
public:
    static constexpr size_t pool_size = 30;

    FileSpecProvider();
    FileSpecProvider(const FileSpecProvider&) = delete;
    FileSpecProvider& operator=(const FileSpecProvider&) = delete;

    // A cleared reference: the first free one of the pool, else one made for the caller; null when out of memory.
    FileSpec* NewSpec();
    // A pool reference is cleared and free again; any other reference, memory-based ones too, is destroyed.
    void ReleaseSpec(FileRef* reference);
    // A new reference holding a copy of the source; null on failure.
    FileSpec* DupSpec(const FileSpec& source);
    // A new memory-based reference with a copy of the source's block, never from the pool; null on failure.
    MemoryFileRef* DupMemoryRef(const MemoryFileRef& source);
    bool InPool(const FileRef* reference) const;

    // The reference seen as a path reference; null for a memory-based one.
    static FileSpec* ToSpec(FileRef* reference);
    static const FileSpec* ToSpec(const FileRef* reference);
    // Free bytes of the spec's volume, held to the largest signed 32-bit number (the product of the three numbers
    // can pass it); 0 when the volume cannot be asked.
    static int32_t GetFreeSpace(const FileSpec& spec);
    // Sectors per cluster times bytes per sector; 0 when the volume cannot be asked.
    static int32_t GetClusterSize(const FileSpec& spec);
    // The drive-letter form with short names, of a copy: what outside code is given.
    static Result<std::string> GetShortPath(const FileSpec& spec);

    // The connected network drives, read again after MarkNetworkStale.
    std::span<const NetworkPair> NetworkPairs();
    void MarkNetworkStale() { network_stale_ = true; }

private:
    struct PoolEntry {
        bool in_use = false;
        std::unique_ptr<FileSpec> spec;  // none when it could not be had at start-up
    };

    void LoadNetworkList();

    std::array<PoolEntry, pool_size> pool_;
    bool network_stale_ = true;
    std::vector<NetworkPair> network_;
};

// The provider, or null before fsp_create_provider and after fsp_destroy_provider.
FileSpecProvider* fsp_provider();
// A cleared reference from the provider, or null.
OwnedSpec fsp_take_spec();

}  // namespace qs
