#pragma once

// A connection to the collection whose retry question is answered by the test: the answers
// in order, then No; it counts the questions.

#include <utility>
#include <vector>

#include "repository/repository_http_connection.h"

namespace qb::test_repository {

class ScriptedConnection : public ktRepositoryHTTPConnection {
public:
    explicit ScriptedConnection(std::vector<bool> answers)
        : ktRepositoryHTTPConnection(true), answers_(std::move(answers)) {}
    bool AskRetry() override {
        ++asked;
        if (answers_.empty()) return false;
        const bool answer = answers_.front();
        answers_.erase(answers_.begin());
        return answer;
    }
    int asked = 0;

private:
    std::vector<bool> answers_;
};

}  // namespace qb::test_repository
