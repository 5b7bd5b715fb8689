// The cloud backup of the project slots: the backup file written from the slots and uploaded for
// the signed-in user, and the user's backup fetched from the server and put in place of the slots
// once the whole file is sound.
#include "editor/gesto_main_manager.h"
#include "editor/manager_slot_limits.h"

#include "online/cloud_backup.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/records.h"

using namespace plat;

namespace {

constexpr const char* kLog = "CookieAuthentication";
constexpr float kToastSeconds = 2.0f;
constexpr int kTextBackingUp = 955;
constexpr int kTextBackedUp = 956;
constexpr int kTextUnreachable = 957;
constexpr int kTextRestored = 958;
constexpr int kTextDamaged = 959;
constexpr int kTextNoBackup = 960;
constexpr int kTextRestoring = 961;

// The files functions are given this full path and the records functions the bare name. Both must
// lead to the same file, or the upload would not read what ConvertSlotsToBackup has saved.
std::string dataFile(const char* name) { return app::userDataFolder() + "/" + name; }

}  // namespace

void gestoMainManager::ConvertSlotsToBackup(const std::string& name) {
    const AllSaveBackup backup = cloudbackup::makeBackup(prefs(), GestoSaveLoadPopupManager::kSaveSlotCount, managerLimits());
    if (!records::save(name, backup)) log::warning(kLog, "the backup file could not be written");
}

void gestoMainManager::OnClickOpenCloudBackupPopup() {
    // Backup and restore share backupRequest, so one of them at a time can be under way. A click
    // during a running request is ignored without a toast.
    if (backupRequest && !backupRequest.isDone()) return;
    // An empty session token means nobody is signed in; it is reported with the same text as an
    // unreachable server.
    if (GestoPacketManager::sessionToken.empty()) return ShowToast(kTextUnreachable, kToastSeconds);
    // The slots must be written out before the read below, which takes the bytes for the upload
    // from that file.
    ConvertSlotsToBackup(kBackupFileName);
    const std::optional<Bytes> file = files::readAllBytes(dataFile(kBackupFileName));
    if (!file) return ShowToast(kTextUnreachable, kToastSeconds);
    ShowToast(kTextBackingUp, kToastSeconds);
    // The callback holds a reference and checks it on arrival instead of capturing the bare
    // pointer, so a reply that comes after the manager is gone is dropped.
    backupRequest = GestoPacketManager::Connect_UploadBinary(
        kBackupFileName, *file, [self = refOf(this)](const http::Request& req, const http::Response* resp) {
            if (gestoMainManager* m = self.get()) m->OnRequestFinishedUpload(req, resp);
        });
    // An empty handle means no request is under way, so the failure is reported here rather than
    // left to the callback.
    if (!backupRequest) ShowToast(kTextUnreachable, kToastSeconds);
}

void gestoMainManager::OnRequestFinishedUpload(const http::Request& req, const http::Response* resp) {
    std::optional<RecvCheckBackupFile> reply;
    // resp may be null; it is dereferenced only after LogRequestState has accepted the request.
    if (GestoPacketManager::LogRequestState(req, resp)) reply = GestoPacketManager::ReadReply<RecvCheckBackupFile>(*resp);
    // Success takes a readable reply, the status "ok" and non-empty data. Anything less is shown
    // as a failure.
    const bool stored = reply && reply->status == "ok" && !reply->data.empty();
    log::debug(kLog, stored ? "upload: stored" : "upload: not stored");
    ShowToast(stored ? kTextBackedUp : kTextUnreachable, kToastSeconds);
}

// Starts a restore in two requests: the first asks whether the user has a backup, the second
// downloads it. Both replies arrive in OnRequestQueryBackupFile.
void gestoMainManager::OnClickRestoreCloudBackup() {
    if (backupRequest && !backupRequest.isDone()) return;
    if (GestoPacketManager::sessionToken.empty()) return ShowToast(kTextUnreachable, kToastSeconds);
    ShowToast(kTextRestoring, kToastSeconds);
    backupRequest = GestoPacketManager::Connect(
        PID::REQUEST_CHECK_MY_BACKUP_PROJECT, SendCheckBackupFile{},
        [self = refOf(this)](const http::Request& req, const http::Response* resp) {
            if (gestoMainManager* m = self.get()) m->OnRequestQueryBackupFile(req, resp);
        });
    if (!backupRequest) ShowToast(kTextUnreachable, kToastSeconds);
}

void gestoMainManager::OnRequestQueryBackupFile(const http::Request& req, const http::Response* resp) {
    if (!GestoPacketManager::LogRequestState(req, resp)) return ShowToast(kTextUnreachable, kToastSeconds);
    // The request's tag tells which of the two replies this is.
    const PID pid = static_cast<PID>(req.tag());
    if (pid == PID::REQUEST_CHECK_MY_BACKUP_PROJECT) {
        const std::optional<RecvCheckBackupFile> reply = GestoPacketManager::ReadReply<RecvCheckBackupFile>(*resp);
        if (!reply) return ShowToast(kTextUnreachable, kToastSeconds);
        if (reply->status != "ok" || reply->data.empty()) return ShowToast(kTextNoBackup, kToastSeconds);
        // The data of the first reply is passed on to identify the download. Storing the new
        // request in backupRequest keeps further clicks blocked while the download runs.
        backupRequest = GestoPacketManager::Connect(
            PID::REQUEST_DOWNLOAD_MY_BACUPFILE, DownloadBackupFile{GestoUserAccountManager::userKey, reply->data},
            [self = refOf(this)](const http::Request& r, const http::Response* answer) {
                if (gestoMainManager* m = self.get()) m->OnRequestQueryBackupFile(r, answer);
            });
        if (!backupRequest) ShowToast(kTextUnreachable, kToastSeconds);
        return;
    }
    if (pid != PID::REQUEST_DOWNLOAD_MY_BACUPFILE) return;
    // The download goes to disk first because ConvertBackupToSlots loads it by name. If the write
    // fails, the slots have not been touched.
    if (!files::writeAllBytes(dataFile(kDownloadFileName), resp->bytes())) return ShowToast(kTextDamaged, kToastSeconds);
    ShowToast(ConvertBackupToSlots(kDownloadFileName) ? kTextRestored : kTextDamaged, kToastSeconds);
}

// Checks run from cheap to thorough: the file exists, it parses, its contents fit the slot count
// and the limits. The slots are written in the last line alone, so a refusal at any earlier point
// leaves them as they were.
bool gestoMainManager::ConvertBackupToSlots(const std::string& name) {
    if (!records::exists(name)) return false;
    const std::optional<AllSaveBackup> backup = records::load<AllSaveBackup>(name);
    if (!backup) {
        log::warning(kLog, "the backup file is not a backup; no slot is changed");
        return false;
    }
    const int slots = GestoSaveLoadPopupManager::kSaveSlotCount;
    // validate returns the reason for a refusal, and an empty optional when the backup is
    // acceptable.
    if (const std::optional<std::string> why = cloudbackup::validate(*backup, slots, managerLimits())) {
        log::warning(kLog, "the backup is refused (" + *why + "); no slot is changed");
        return false;
    }
    // The result of the restore itself decides between the restored and the damaged toast.
    return cloudbackup::restore(prefs(), *backup, slots);
}
