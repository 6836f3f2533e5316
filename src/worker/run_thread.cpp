#include "worker/run_thread.h"

#include "engine/generation.h"
#include "view/board_view.h"

TRunThread::TRunThread(TRunWindow& window)
    : window_(window), paintGeneration_([this] { PaintGeneration(); }),
      handBackComplete_([this] { window_.HandBackComplete(); }) {
    Start();
}

TRunThread::~TRunThread() { TerminateAndWait(); }

void TRunThread::Execute() {
    Park();
    while (!Terminated()) {
        while (runRequest.load() && !Terminated()) {
            WaitWhileHeld();
            if (Terminated()) {
                break;
            }
            running.store(true);
            // The window's table: nothing writes it while the worker owns the board.
            StepGeneration(board, window_.Board().rules);
            Synchronize(paintGeneration_);
        }
        if (Terminated()) {
            break; // a closing window gets nothing handed back
        }
        HandBack();
        Park();
    }
}

void TRunThread::HandBack() {
    window_.Board() = board;
    running.store(false); // after the copy: a window that sees false sees the whole board
    Queue(handBackComplete_);
}

void TRunThread::PaintGeneration() { window_.View().PaintGeneration(board, TerminationRequest()); }
