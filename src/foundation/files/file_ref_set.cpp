/*
 * Keeps the stored forms of a file reference in a vector whose index is the kind, and turns that
 * vector into bytes and back. Read chooses between two layouts; both end in ReadForms, which
 * builds a form with NewForm, lets it read its own bytes and stores it with SetForm. Write
 * produces the current layout alone, so a set read from the older one goes out in the current one.
 */
#include "foundation/files/file_ref_set.h"

#include <utility>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_spec.h"

namespace qs {
namespace {

// The older layout has no header: a size and the bytes for each of the first three kinds.
constexpr int older_form_count = 3;
constexpr size_t size_word = 4;

// Data is in the older layout exactly when its three size words account for all of it.
bool is_older_layout(ByteSpan data) {
    ByteReader in{data};
    int64_t total = 0;
    for (int i = 0; i < older_form_count; ++i) total += in.i32();
    return total + older_form_count * int64_t{size_word} == static_cast<int64_t>(data.size());
}

}  // namespace

std::unique_ptr<FileRefForm> FileRefSet::NewForm(int kind) {
    std::unique_ptr<FileRefForm> form;
    switch (kind) {
        case form_kind::path: form = std::make_unique<PathForm>(); break;
        case form_kind::path_pair: form = std::make_unique<PathPairForm>(); break;
        case form_kind::mac_spec: form = std::make_unique<MacSpecForm>(); break;
        default: form = std::make_unique<BlobForm>(); break;
    }
    form->Init();
    return form;
}

void FileRefSet::Init() {
    forms_.clear();
    converted_ = false;
}

Error FileRefSet::Read(ByteSpan data) {
    Init();
    if (data.empty()) return Error::none;
    // Data with any other version number is also tried as the older layout.
    if (is_older_layout(data) || ByteReader{data}.i32() != version) {
        const Error error = ReadOld(data);
        // ReadOld begins with Init, which clears the mark, so it can be set only afterwards. A
        // failed read leaves it clear even if some forms were kept.
        if (!failed(error)) converted_ = true;
        return error;
    }
    ByteReader in{data};
    in.skip(size_word);
    return ReadCurrent(in);
}

Error FileRefSet::ReadCurrent(ByteReader& in) { return ReadForms(in, in.i32(), Layout::current); }

Error FileRefSet::ReadOld(ByteSpan data) {
    Init();
    ByteReader in{data};
    return ReadForms(in, older_form_count, Layout::older);
}

// Each form stands behind its size. A size beyond what remains ends the reading; a form that cannot read its bytes
// is left out and the others still come; the first error is the answer.
Error FileRefSet::ReadForms(ByteReader& in, int32_t count, Layout layout) {
    Error first_error = Error::none;
    for (int32_t index = 0; index < count; ++index) {
        const int32_t size = in.i32();
        if (!in.ok() || size < 0 || static_cast<size_t>(size) > in.remaining()) {
            first_error = file_error::null_file_reference;
            break;
        }
        // An index of size 0 gets no form but still counts, so later forms keep their kind: sizes
        // 0, 0, 9 leave one form, at index 2.
        if (size == 0) continue;
        const ByteSpan bytes = in.bytes(static_cast<size_t>(size));
        std::unique_ptr<FileRefForm> form = NewForm(index);
        const Error error = layout == Layout::older ? form->ReadOld(bytes) : form->Read(bytes);
        if (failed(error)) {
            if (!failed(first_error)) first_error = error;
            continue;
        }
        (void)SetForm(std::move(form), static_cast<size_t>(index));
    }
    return first_error;
}

size_t FileRefSet::Size() const {
    // Version and count, then a size word for each index, empty ones too: nothing at 0 and a form
    // of 10 bytes at 1 give 8 + 4 + 14 = 26.
    size_t size = 2 * size_word;
    for (const auto& form : forms_) size += size_word + (form ? form->Size() : 0);
    return size;
}

void FileRefSet::Write(ByteWriter& out) const {
    out.i32(version).i32(static_cast<int32_t>(forms_.size()));
    for (const auto& form : forms_) {
        out.i32(form ? static_cast<int32_t>(form->Size()) : 0);
        if (form) form->Write(out);
    }
}

Error FileRefSet::SetForm(std::unique_ptr<FileRefForm> form, size_t index) {
    if (index >= forms_.size()) {
        if (!form) return Error::out_of_memory;
        forms_.resize(index + 1);
    }
    forms_[index] = std::move(form);
    // Noted before Trim, which drops this very slot when a null form was put at the end.
    const bool stored = forms_[index] != nullptr;
    Trim();
    return stored ? Error::none : Error::out_of_memory;
}

Error FileRefSet::SetFromSpec(const FileSpec& spec) { return SetForm(spec.MakeRefForm(), form_kind::path_pair); }

void FileRefSet::Trim() {
    while (!forms_.empty() && !forms_.back()) forms_.pop_back();
}

OwnedSpec FileRefSet::GetBestPath(bool& converted) {
    // The mark is handed over and cleared at once, even when no path is found.
    converted = std::exchange(converted_, false);
    if (const FileRefForm* pair = Form(form_kind::path_pair)) return pair->MakeFileSpec();
    const FileRefForm* other = Form(form_kind::path);
    if (!other) other = Form(form_kind::mac_spec);
    if (!other) return nullptr;
    // Only a pair form is asked for the specification here; a failed conversion gives nullptr.
    const std::unique_ptr<FileRefForm> made = other->ConvertTo(form_kind::path_pair);
    return made ? made->MakeFileSpec() : nullptr;
}

}  // namespace qs
