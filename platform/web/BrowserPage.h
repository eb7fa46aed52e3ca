#pragma once
// The page's side of the browser build (library_browser.js): what the engine asks of the page around the
// canvas. Only the browser's sources include this.

extern "C" {

// The CSS safe-area insets of the viewport (env(safe-area-inset-*)), in CSS pixels: left, top, right,
// bottom.
void tarvo_page_safe_area(double* insets);
// The first frame has been drawn: the loading screen goes.
void tarvo_page_started();
// The game has quit: the page says so and offers to start again.
void tarvo_page_ended();
// Opens the address in a new tab that cannot reach back into the game's page.
int tarvo_page_open_url(const char* address);
// The folder that the page's developer helpers read (the analytics lines).
void tarvo_page_data_folder(const char* folder);

// Copies the folder's changed files into the browser's storage; tarvo_storage_done reports the outcome.
void tarvo_storage_commit(const char* folder);

// Web requests through the browser's fetch; tarvo_fetch_done reports each outcome.
void tarvo_fetch_start(int id, const char* url, double timeoutSeconds);
void tarvo_fetch_cancel(int id);
}
