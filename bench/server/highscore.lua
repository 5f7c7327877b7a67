-- wrk script for the high-score service: multipart form posts as the game sends them.
-- BENCH_ACTION=submit posts a new uniquely named score with every request; daily, monthly or
-- alltime fetches that list. done() prints one RESULT line with the rate and the latencies.
local action = os.getenv("BENCH_ACTION") or "alltime"
local label = os.getenv("BENCH_LABEL") or action
local path = "/highscore/gloamfieldmoor/ehs1.0.php"
local boundary = "crowbenchboundary7MA4YWxk"
local headers = { ["Content-Type"] = "multipart/form-data; boundary=" .. boundary }

local function part(name, value)
  return "--" .. boundary .. "\r\nContent-Disposition: form-data; name=\"" .. name ..
      "\"\r\n\r\n" .. value .. "\r\n"
end

local thread_id = 0
local counter = 0
local list_body = part("version", "1.0") .. part("action", action) .. "--" .. boundary .. "--\r\n"

setup = function(thread)
  thread_id = thread_id + 1
  thread:set("thread_id", thread_id)
end

init = function(args)
  math.randomseed(os.time() + (thread_id or 0))
end

request = function()
  if action ~= "submit" then
    return wrk.format("POST", path, headers, list_body)
  end
  counter = counter + 1
  local body = part("version", "1.0") .. part("action", "submit") ..
      part("name", "bench-" .. tostring(thread_id) .. "-" .. counter) ..
      part("score", tostring(math.random(0, 2000000))) ..
      part("randomfield", tostring(math.random(0, 32767))) .. "--" .. boundary .. "--\r\n"
  return wrk.format("POST", path, headers, body)
end

done = function(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local e = summary.errors
  io.write(string.format(
    "RESULT %-28s %8.0f requests/s   p50 %6.2f ms   p99 %6.2f ms   (%d requests, %d errors)\n",
    label, summary.requests / seconds, latency:percentile(50) / 1000,
    latency:percentile(99) / 1000, summary.requests,
    e.connect + e.read + e.write + e.status + e.timeout))
end
