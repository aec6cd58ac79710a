#pragma once
// Base of the records kept on the device. A record T (deriving from
// FileStorageObject<T>) is stored as the JSON text of its declared fields under
// a key derived from its class name, in the save-file store.
//
// Records are in-memory copies: Load refreshes one, Save writes it, and the
// last Save wins. Failures are logged and reported as false; the object keeps
// its values. Main thread only.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/crypto_util.h"
#include "core/records/record_fields.h"
#include "core/records/save_failure.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"

#ifndef WASHDAY_SECRET_KEY
#error "WASHDAY_SECRET_KEY comes from the build (CMake cache variable of the same name)"
#endif

namespace template_ {

template <class T>
class FileStorageObject {
  public:
    // Key of the hash that names records; set at build time so shipped builds
    // can choose their own. Changing it orphans every existing save.
    static constexpr std::string_view SECRET_KEY = WASHDAY_SECRET_KEY;

    // The record's key in the store: 64 lower-case hex digits of
    // HMAC-SHA256(SECRET_KEY, simple class name), prefixed by the folder path
    // when one is given.
    std::string FileName;

    explicit FileStorageObject(const std::string& folderPath = "") {
        FileName = folderPath.empty() ? NameHash()
                                      : (std::filesystem::path(folderPath) / NameHash()).string();
    }
    virtual ~FileStorageObject() = default;
    FileStorageObject(const FileStorageObject&) = default;
    FileStorageObject& operator=(const FileStorageObject&) = default;

    // Writes the record's JSON under FileName. False (logged, and reported to
    // the save-failure listener) on a store error, and false while the store's
    // saving is off: the text then lives in memory only, so later loads this
    // run still see it. False without a report while the file is busy: the
    // store writes the text at its next write or retry.
    bool Save() {
        try {
            auto& store = engine::SaveStore::Default();
            if (store.Save(FileName, record_fields::ToJson(Self()).dump())) return true;
            if (!store.IsSavingOff()) return false;  // waits for a busy file
            ReportSaveFailure();                     // kept in memory only; the player is told
            return false;
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            ReportSaveFailure();
            return false;
        }
    }

    // Replaces the declared fields with the stored ones. False without a log
    // when nothing is stored; false with a logged error (or, for records that
    // enable IsReset, a deletion) when the text cannot be read. Either way the
    // object keeps its values unless the whole record was read. An unreadable
    // text is first copied under the side key FileName + ".unreadable" (or a
    // numbered one when that holds another text), so the next Save can't lose it.
    bool Load() {
        std::optional<std::string> text;
        try {
            text = engine::SaveStore::Default().Load(FileName);
            if (!text) return false;
            T parsed;
            record_fields::FromJson(record_fields::Json::parse(*text), parsed);
            boost::mp11::mp_for_each<record_fields::Fields<T>>(
                [&](auto member) { Self().*member.pointer = parsed.*member.pointer; });
            return true;
        } catch (const std::exception& e) {
            if (IsReset()) {
                Delete();
            } else {
                engine::Log::Error(e.what());
                if (text) KeepUnreadable(*text);
            }
            return false;
        }
    }

    static constexpr std::string_view UNREADABLE_SUFFIX = ".unreadable";

    // Removes the record's key from the store.
    void Delete() {
        try {
            engine::SaveStore::Default().Delete(FileName);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }

    // Whether the store holds the key; false (logged) on a store error.
    bool IsExist() const {
        try {
            return engine::SaveStore::Default().Exists(FileName);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            return false;
        }
    }

  protected:
    // Records that would rather start over than keep an unreadable stored
    // text return true: Load then deletes it instead of logging.
    virtual bool IsReset() { return false; }

  private:
    void KeepUnreadable(const std::string& text) const {
        try {
            auto& store = engine::SaveStore::Default();
            const std::string side = FileName + std::string(UNREADABLE_SUFFIX);
            std::string key = side;
            for (int n = 1;; ++n) {
                const auto kept = store.Load(key);
                if (kept == text) return;
                if (!kept) break;
                key = side + "-" + std::to_string(n);
            }
            store.Save(key, text);
            engine::Log::Warning(record_fields::SimpleName<T>() +
                                 ": the unreadable stored text is kept under the key " + key);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }

    T& Self() { return static_cast<T&>(*this); }
    const T& Self() const { return static_cast<const T&>(*this); }

    static const std::string& NameHash() {
        static const std::string hash =
            CryptoUtil::SHA256Hash(record_fields::SimpleName<T>(), SECRET_KEY);
        return hash;
    }
};

}  // namespace template_
