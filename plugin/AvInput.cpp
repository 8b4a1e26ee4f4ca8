/*
 * Feeds FFmpeg's demuxer from file_ through a custom AVIOContext whose callbacks receive this
 * object as their opaque pointer. Open and Reopen both end in OpenDemuxer, which arms a time and
 * byte budget while the container is opened and analysed; ReadPacket and Interrupted make FFmpeg
 * give up once it is spent. Afterwards the budget is off, so reads during playback are unlimited.
 */
#include "plugin/AvInput.h"

#include "platform/files/Paths.h"
#include "platform/text/Text.h"

namespace {

constexpr int kIoBufferBytes = 32768;

}  // namespace

bool CAvInput::Open(const char* path) {
    Close();
    if (!path || !path[0]) return false;
    const std::u16string systemPath = path[0] == '\\' ? Utf8ToUtf16(path) : SystemPathOf(path);
    if (!file_.Open(systemPath)) return false;
    name_ = path;
    if (!OpenDemuxer()) {
        Close();
        return false;
    }
    return true;
}

bool CAvInput::Reopen() {
    if (!file_.IsOpen()) return false;
    // Only the demuxer goes: file_ and name_ stay, so the same open file is read again even if its
    // path now leads elsewhere.
    CloseDemuxer();
    if (!OpenDemuxer()) {
        Close();
        return false;
    }
    return true;
}

void CAvInput::Close() {
    CloseDemuxer();
    file_.Close();
    name_.clear();
}

bool CAvInput::OpenDemuxer() {
    // Reopen comes here with the position wherever the last reads left it.
    if (file_.Seek(0, 0) != 0) return false;
    uint8_t* buffer = static_cast<uint8_t*>(api_.av_malloc(kIoBufferBytes));
    if (!buffer) return false;
    io_ = api_.avio_alloc_context(buffer, kIoBufferBytes, 0, this, &CAvInput::ReadPacket, nullptr,
                                  &CAvInput::SeekPacket);
    if (!io_) {
        api_.av_free(buffer);
        return false;
    }
    AVFormatContext* context = api_.avformat_alloc_context();
    // io_ stays set on this return; both callers then call Close, which frees it.
    if (!context) return false;
    context->pb = io_;
    context->interrupt_callback.callback = &CAvInput::Interrupted;
    context->interrupt_callback.opaque = this;
    // A demuxer that names further files (a playlist) finds none: every file FFmpeg reads
    // is one this object opened and checked.
    context->io_open = &CAvInput::RefuseFurtherFiles;
    AVDictionary* options = nullptr;
    api_.av_dict_set(&options, "probesize", std::to_string(kProbeBytes).c_str(), 0);
    api_.av_dict_set(&options, "formatprobesize", std::to_string(kProbeBytes).c_str(), 0);
    api_.av_dict_set(&options, "analyzeduration", std::to_string(kAnalyseMicroseconds).c_str(), 0);
    bounded_ = true;
    deadline_ = std::chrono::steady_clock::now() + kOpenTime;
    boundedBytes_ = 0;
    const int opened = api_.avformat_open_input(&context, name_.c_str(), nullptr, &options);
    api_.av_dict_free(&options);
    // context_ is still null here, so CloseDemuxer will not close the context a second time.
    if (opened != 0) {  // FFmpeg has freed the context
        bounded_ = false;
        return false;
    }
    context_ = context;
    // The analysis can succeed on partial data after a read was cut off, hence the second test. It
    // must run before bounded_ is cleared, since OverBudget is false without it.
    const bool analysed = api_.avformat_find_stream_info(context_, nullptr) >= 0 && !OverBudget();
    bounded_ = false;
    return analysed;
}

void CAvInput::CloseDemuxer() {
    // The demuxer goes before io_, which it may still use while closing; FFmpeg leaves a caller's
    // own pb for the caller to free.
    if (context_) api_.avformat_close_input(&context_);
    context_ = nullptr;
    if (io_) {
        api_.av_free(io_->buffer);  // the context may have replaced the buffer it was given
        api_.avio_context_free(&io_);
    }
    io_ = nullptr;
    bounded_ = false;
}

bool CAvInput::OverBudget() const {
    // Tested before a read, not after: at exactly 33554432 bytes one more read still passes, and
    // the next is refused.
    return bounded_ && (boundedBytes_ > kOpenBytes || std::chrono::steady_clock::now() > deadline_);
}

int CAvInput::ReadPacket(void* opaque, uint8_t* buffer, int size) {
    CAvInput* input = static_cast<CAvInput*>(opaque);
    if (input->OverBudget()) return AVERROR_EXIT;
    const int64_t got = input->file_.Read(buffer, static_cast<size_t>(size));
    if (got < 0) return AVERROR(EIO);
    // FFmpeg expects AVERROR_EOF at the end of the data, not a count of 0.
    if (got == 0) return AVERROR_EOF;
    if (input->bounded_) input->boundedBytes_ += got;
    return static_cast<int>(got);
}

int64_t CAvInput::SeekPacket(void* opaque, int64_t offset, int whence) {
    CAvInput* input = static_cast<CAvInput*>(opaque);
    // A size query, which must leave the position alone.
    if (whence & AVSEEK_SIZE) return input->file_.Size();
    const int origin = (whence & ~AVSEEK_FORCE) == SEEK_CUR   ? 1
                       : (whence & ~AVSEEK_FORCE) == SEEK_END ? 2
                                                              : 0;
    const int64_t position = input->file_.Seek(offset, origin);
    return position < 0 ? AVERROR(EIO) : position;
}

int CAvInput::RefuseFurtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

int CAvInput::Interrupted(void* opaque) {
    return static_cast<const CAvInput*>(opaque)->OverBudget() ? 1 : 0;
}
