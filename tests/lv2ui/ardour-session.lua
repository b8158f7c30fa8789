-- Ardour 7, headless (ardour7-lua, Dummy backend), for ardour-session-test.
-- MORVANE_STEP=record: a new session, a stereo track recording the backend's
--   white noise, the plug-in on it with the settings MORVANE_SETTINGS names
--   ("port=value,..."), a bounce through it, saved.
-- MORVANE_STEP=reload: the saved session loaded again, the same bounce, saved.
-- Lines starting with "@" are what the test reads.
local dir = os.getenv("MORVANE_SESSION")
local step = os.getenv("MORVANE_STEP")
local uri = "https://ztk-morvane.example/lv2/morvane"
local from, length = 8192, 48000 -- inside the take, away from its fades

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Uniform White Noise")
backend:set_sample_rate(48000)

local function wait(seconds) ARDOUR.LuaAPI.usleep(math.floor(seconds * 1000000)) end

local function report_params(p)
  local values = {}
  for i = 0, 16 do
    local v = ARDOUR.LuaAPI.get_processor_param(p, i, true)
    values[#values + 1] = string.format("%d=%.9g", i, v)
  end
  print("@params " .. table.concat(values, ","))
end

local function bounce(s, track, p, name)
  -- Settings reach the plug-in at its next cycle, where the trim glides to
  -- its new gain; switched off and on, the plug-in starts at the gain, with
  -- its filters clear, as a host's plug-in does once set up.
  wait(0.2)
  p:deactivate()
  wait(0.2)
  p:activate()
  wait(0.2)
  local region = track:bounce_range(from, from + length, ARDOUR.InterThreadInfo(), p, true, name)
  assert(not region:isnil(), "no bounce")
  print("@bounce " .. region:source(0):to_filesource():path() .. "|" ..
        region:source(1):to_filesource():path())
end

local s, track, p
if step == "record" then
  s = create_session(dir, "morvane", 48000)
  assert(s, "no session")
  local tl = s:new_audio_track(2, 2, nil, 1, "Noise", ARDOUR.PresentationInfo.max_order,
                               ARDOUR.TrackMode.Normal, true)
  track = tl:front()
  p = ARDOUR.LuaAPI.new_plugin(s, uri, ARDOUR.PluginType.LV2, "")
  assert(not p:isnil(), "the plug-in is not there")
  track:add_processor_by_index(p, 0, nil, true)

  track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
  s:maybe_enable_record(false)
  s:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  wait(2.5)
  s:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  wait(0.5)
  s:disable_record(false, true)
  track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorDisk,
                                       PBD.GroupControlDisposition.NoGroup)
  local take
  for r in track:playlist():region_list():iter() do take = take or r end
  assert(take, "nothing recorded")
  print("@take " .. take:source(0):to_filesource():path() .. "|" ..
        take:source(1):to_filesource():path() .. "|" ..
        tostring(take:start():samples() + from - take:position():samples()))

  for item in string.gmatch(os.getenv("MORVANE_SETTINGS") or "", "[^,]+") do
    local port, value = string.match(item, "(%d+)=([-%d.]+)")
    assert(ARDOUR.LuaAPI.set_processor_param(p, tonumber(port), tonumber(value)))
  end
  report_params(p)
  bounce(s, track, p, "first")
elseif step == "reload" then
  s = load_session(dir, "morvane")
  assert(s, "the session did not load")
  track = s:route_by_name("Noise"):to_track()
  p = track:nth_plugin(0)
  assert(not p:isnil(), "the plug-in did not come back")
  report_params(p)
  bounce(s, track, p, "again")
end
s:save_state("", false, false, false, false, false)
print("@saved")
close_session()
quit()
