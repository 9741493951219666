/*
 * Keeps a fixed pool of path references and falls back to the heap when the pool cannot serve.
 * Callers need not know which kind they hold: ReleaseSpec compares the address with the pool's
 * entries and either clears the entry for its next user or deletes the object. The provider itself
 * is one static pointer, while the volume and short-path helpers are static and need no provider.
 */
#include "foundation/files/spec_provider.h"

#include <limits>
#include <new>

#include "foundation/files/file_ref_functions.h"
#include "platform/os/integers.h"

namespace qs {
namespace {

std::unique_ptr<FileSpecProvider>& the_provider() {
    static std::unique_ptr<FileSpecProvider> provider;
    return provider;
}

}  // namespace

void SpecRelease::operator()(FileRef* reference) const { fsp_free(reference); }

FileSpecProvider::FileSpecProvider() {
    for (PoolEntry& entry : pool_) entry.spec.reset(new (std::nothrow) FileSpec);
}

FileSpec* FileSpecProvider::NewSpec() {
    for (PoolEntry& entry : pool_) {
        if (entry.in_use) continue;
        if (!entry.spec) entry.spec.reset(new (std::nothrow) FileSpec);
        // in_use is still false here, so the entry can be tried again by a later call; this one
        // makes its last attempt below.
        if (!entry.spec) break;
        entry.in_use = true;
        entry.spec->Clear();
        return entry.spec.get();
    }
    return new (std::nothrow) FileSpec;
}

void FileSpecProvider::ReleaseSpec(FileRef* reference) {
    // A null would otherwise match a pool entry that has no spec, and Clear would be called
    // through it.
    if (!reference) return;
    for (PoolEntry& entry : pool_) {
        if (entry.spec.get() == reference) {
            // The object lives on and may be handed out again at once, so the caller's pointer
            // must not be used after this.
            entry.spec->Clear();
            entry.in_use = false;
            return;
        }
    }
    delete reference;
}

FileSpec* FileSpecProvider::DupSpec(const FileSpec& source) {
    FileSpec* copy = NewSpec();
    if (copy) copy->CopyFrom(source);
    return copy;
}

MemoryFileRef* FileSpecProvider::DupMemoryRef(const MemoryFileRef& source) {
    auto* copy = new (std::nothrow) MemoryFileRef;
    // A reference whose block could not be copied is destroyed here, so the caller gets a full
    // copy or null.
    if (copy && failed(copy->CopyFrom(source))) {
        delete copy;
        return nullptr;
    }
    return copy;
}

bool FileSpecProvider::InPool(const FileRef* reference) const {
    for (const PoolEntry& entry : pool_) {
        if (reference && entry.spec.get() == reference) return true;
    }
    return false;
}

// The span looks into network_, so it is void once a later call reads the list again.
std::span<const NetworkPair> FileSpecProvider::NetworkPairs() {
    LoadNetworkList();
    return network_;
}

void FileSpecProvider::LoadNetworkList() {
    if (!network_stale_) return;
    network_ = fsp_system_network_drives();
    network_stale_ = false;
}

bool fsp_create_provider() {
    auto& provider = the_provider();
    if (!provider) provider.reset(new (std::nothrow) FileSpecProvider);
    return provider != nullptr;
}

void fsp_destroy_provider() { the_provider().reset(); }

FileSpecProvider* fsp_provider() { return the_provider().get(); }

OwnedSpec fsp_take_spec() { return OwnedSpec{fsp_new()}; }

const FileSpec* FileSpecProvider::ToSpec(const FileRef* reference) {
    // The kind is what makes the cast below valid.
    if (!reference || reference->GetKind() != FileRefKind::windows_path) return nullptr;
    return static_cast<const FileSpec*>(reference);
}

FileSpec* FileSpecProvider::ToSpec(FileRef* reference) {
    if (!reference || reference->GetKind() != FileRefKind::windows_path) return nullptr;
    return static_cast<FileSpec*>(reference);
}

int32_t FileSpecProvider::GetFreeSpace(const FileSpec& spec) {
    const auto free = spec.GetDiskFree();
    if (!free) return 0;
    // Worked out in double so that the product cannot overflow an integer: 1,000,000 clusters of 8
    // sectors of 512 bytes make 4,096,000,000, which is held to 2,147,483,647.
    const double bytes = static_cast<double>(free->free_clusters) * free->sectors_per_cluster * free->bytes_per_sector;
    constexpr auto largest = std::numeric_limits<int32_t>::max();
    return bytes > largest ? largest : static_cast<int32_t>(bytes);
}

int32_t FileSpecProvider::GetClusterSize(const FileSpec& spec) {
    const auto free = spec.GetDiskFree();
    if (!free) return 0;
    return saturate<int32_t>(int64_t{free->sectors_per_cluster} * free->bytes_per_sector);
}

Result<std::string> FileSpecProvider::GetShortPath(const FileSpec& spec) {
    FileSpec copy;
    copy.CopyFrom(spec);
    // Works on the copy, so the caller's spec keeps its form. A failure here ends the call; the
    // step to short names reports none.
    if (const Error error = copy.ToDrivePath(); failed(error)) return error;
    copy.ToShortNames();
    return copy.GetText();
}

}  // namespace qs
