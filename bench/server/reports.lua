-- wrk: a mix of the game's reports from players of a seeded board.
local players = tonumber(os.getenv("GW_PLAYERS") or "1000000")
local paths = {
  function(id, n) return "/gravewick/updateMoney.php?id=" .. id .. "&type=" .. (n % 3) .. "&money=" .. (n % 1000 - 500) end,
  function(id, n) return "/gravewick/updateStage.php?id=" .. id .. "&type=" .. (n % 2) .. "&stage=" .. (n % 100) end,
  function(id, n) return "/gravewick/characterselect.php?id=" .. id .. "&type=" .. (n % 4) end,
  function(id, n) return "/gravewick/updateADS.php?id=" .. id .. "&type=" .. (n % 10) end,
  function(id, n) return "/gravewick/updateAttendance.php?id=" .. id end,
  function(id, n) return "/gravewick/updateinterADS.php?id=" .. id end,
}
local n = 0
request = function()
  n = n + 1
  local id = "p" .. math.random(1, players)
  return wrk.format("GET", paths[(n % #paths) + 1](id, n))
end
