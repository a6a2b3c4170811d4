-- wrk: updateMoney of random players of a seeded board.
local players = tonumber(os.getenv("GW_PLAYERS") or "1000000")
local n = 0
request = function()
  n = n + 1
  return wrk.format("GET", "/gravewick/updateMoney.php?id=p" .. math.random(1, players) .. "&type=" .. (n % 3) ..
    "&money=" .. (n % 1000 - 500))
end
