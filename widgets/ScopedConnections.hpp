// Signal connections that end together: a window keeps here its connections to what outlives it
// (the model, the main loop), so that none of them outlives the window.
#pragma once

#include <sigc++/connection.h>

#include <vector>

class TScopedConnections {
  public:
    TScopedConnections() = default;
    ~TScopedConnections() { EndAll(); }
    TScopedConnections(const TScopedConnections&) = delete;
    TScopedConnections& operator=(const TScopedConnections&) = delete;

    TScopedConnections& operator+=(const sigc::connection& connection) {
        list_.push_back(connection);
        return *this;
    }
    void EndAll() {
        for (sigc::connection& connection : list_)
            connection.disconnect();
        list_.clear();
    }

  private:
    std::vector<sigc::connection> list_;
};
