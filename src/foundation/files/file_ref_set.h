// A stored file reference: the forms in which a piece names another file, indexed by kind, so that a file named
// on either platform, or by a later player, can be found and is written back as it came.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/files/file_ref_forms.h"
#include "foundation/files/spec_provider.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

class FileSpec;

class FileRefSet {
public:
    static constexpr int32_t version = 1;

    // A new empty form of the kind; every kind from form_kind::blob on is held as bytes.
    static std::unique_ptr<FileRefForm> NewForm(int kind);

    // Forgets every form and the converted mark.
    void Init();

    // Stored bytes, in the current layout or the older one (which marks the set as converted). Empty data leaves the
    // set empty. null_file_reference when a size claims more bytes than remain; the set keeps the forms it read
    // before the first failure, which it reports.
    Error Read(ByteSpan data);
    Error ReadOld(ByteSpan data);
    size_t Size() const;
    // Writes exactly Size() bytes, in the current layout.
    void Write(ByteWriter& out) const;

    // Stores a form at an index, in place of the one there; out_of_memory when there is still none afterwards.
    Error SetForm(std::unique_ptr<FileRefForm> form, size_t index);
    Error SetFromSpec(const FileSpec& spec);
    const FileRefForm* Form(size_t index) const { return index < forms_.size() ? forms_[index].get() : nullptr; }
    // The highest index in use + 1.
    size_t UsedCount() const { return forms_.size(); }

    // The path the set names best: its pair, else its plain path or the other platform's specification as a pair.
    // `converted` tells whether the set came in the older layout, once.
    OwnedSpec GetBestPath(bool& converted);

private:
    enum class Layout { current, older };
    Error ReadCurrent(ByteReader& in);
    Error ReadForms(ByteReader& in, int32_t count, Layout layout);
    void Trim();

    std::vector<std::unique_ptr<FileRefForm>> forms_;
    bool converted_ = false;
};

}  // namespace qs
