#pragma once
// How the process keeps large heap blocks: screen-sized images (8 MB at 1080x1920) are made and
// let go at every share press (the capture, the share service's copy, the encoder's buffers).
// By default the C library hands such blocks back to the system as soon as they are freed, so
// the next one is fresh memory again and pays a page fault every 4 KiB, several milliseconds on
// the press frame. Called once at the start of main(), before any thread starts.
namespace bv {

void keep_large_buffers_for_reuse();

}  // namespace bv
